// The raw rows of the message catalogue.
#pragma once

#include <cstdint>

struct CatalogueRow {
  int16_t code;
  const char* line1;  // UTF-8
  const char* line2;
  const char* box;  // nullptr: no box
};

// The row of `code`, or nullptr when the catalogue does not hold it.
const CatalogueRow* FindCatalogueRow(int code);

// Messages and guide texts of the model window's part commands.
inline constexpr int kMsgSelectPartFirst = 5;       // 立体を選んでから実行してください
inline constexpr int kMsgTooManyParts = 16;         // モデルに使える立体は127個までです。
inline constexpr int kMsgUnknownModelNumber = 18;   // a picked face whose solid no part holds
inline constexpr int kMsgClickPartToJoin = 19;      // つなぎたい立体をクリックしてください。
inline constexpr int kMsgNoJoinPartner = 20;        // つなぐ相手がありません。
inline constexpr int kMsgPartNotJoined = 22;        // この立体は、どの立体ともつながっていません。
inline constexpr int kMsgAlreadyJoined = 24;        // この立体はもう、つながっています。
inline constexpr int kMsgNoRoomToJoin = 28;         // つなぐスペースがありません。
inline constexpr int kMsgJoinToItself = 30;         // 自分自身や自分自身につながる立体には…
inline constexpr int kMsgJoinLoop = 32;             // 自分自身につながっている立体には…
inline constexpr int kMsgPickOwnFaceFirst = 111;    // つなぐ元の面をクリックしてから実行してください。
inline constexpr int kGuideClear = -1;              // empties the guide line
inline constexpr int kGuideCancelled = 12;          // 中止しました。
inline constexpr int kGuideConfirmJoin = 16;        // 白くなっている面とつなぎますか？
inline constexpr int kGuidePickJoinPartner = 33;    // つなぎたい相手の「面」をクリックしてください。
inline constexpr int kGuidePrintMenu = 35;          // モデルの展開図を印刷できます。
inline constexpr int kGuideMoveIntoFrameNow = 49;   // たいへん！！モデルをワクの中まで動かして！！！
inline constexpr int kGuideOutOfFrame = 58;         // モデルのがワクの外に出てます！
inline constexpr int kGuideBalanceTest = 62;        // 水平テストのワクを出しました。
inline constexpr int kGuideBasePartChosen = 63;     // モデル全体を動かせる「基本立体」を選びました。
inline constexpr int kGuideSectionShown = 115;      // モデルの断面を表示しています。
inline constexpr int kGuideReset = 1199;            // リセットしました。
