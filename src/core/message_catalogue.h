// The codes of the message catalogue and of the guide texts that the program uses, and the raw
// rows of the message catalogue.
#pragma once

#include <cstdint>

// Catalogue messages (ShowMessage), by code.
inline constexpr int kMsgNoFreeSlot = 2;
inline constexpr int kMsgNothingToDelete = 3;
inline constexpr int kMsgChooseASolid = 5;
inline constexpr int kMsgSelectASolid = 7;
inline constexpr int kMsgDamagedSolid = 8; // a vertex lies on the solid's middle plane
inline constexpr int kMsgSystemError = 9;
inline constexpr int kMsgFileNotFound = 10;
inline constexpr int kMsgNoSolid = 11;
inline constexpr int kMsgSameNameExists = 12;
inline constexpr int kMsgTooManyCorners = 15;
inline constexpr int kMsgTooManySolids = 16;
inline constexpr int kMsgUnknownModelNumber = 18;
inline constexpr int kMsgClickPartToJoin = 19;
inline constexpr int kMsgNoJoinPartner = 20;
inline constexpr int kMsgNotAModel = 21;
inline constexpr int kMsgPartNotJoined = 22;
inline constexpr int kMsgDataRepaired = 23;
inline constexpr int kMsgAlreadyJoined = 24;
inline constexpr int kMsgNoPatternsToSave = 26;
inline constexpr int kMsgNoRoomToJoin = 28;
inline constexpr int kMsgChooseAPattern = 29; // no usable pattern chosen
inline constexpr int kMsgJoinToItself = 30;
inline constexpr int kMsgJoinLoop = 32;
inline constexpr int kMsgNoMoreEntries = 101; // no free pattern slot left
inline constexpr int kMsgCannotRecordMore = 106;
inline constexpr int kMsgQuietEnd = 107;         // shows nothing, clears the guide line
inline constexpr int kMsgNotAnimationFile = 108; // shows nothing, clears the guide line
inline constexpr int kMsgClickAFaceFirst = 109;  // no face picked in the model view
inline constexpr int kMsgPickOwnFaceFirst = 111;
inline constexpr int kMsgTooManyNetFiles = 254;
inline constexpr int kMsgTooManyCapEdges = 255; // not in the catalogue: its unknown-code box
inline constexpr int kMsgBrowseFault = 260;
inline constexpr int kMsgReservedListName = 261;
inline constexpr int kMsgNoNetForSolid = 300;
inline constexpr int kMsgSomeSolidHasNoNet = 301;
inline constexpr int kMsgSolidCannotUnfold = 302;
inline constexpr int kMsgRemoveSolidsWithoutNet = 303;
inline constexpr int kMsgPatternMissing = 304;
inline constexpr int kMsgNoEyesPicture = 305;
inline constexpr int kMsgNameTooLong = 306;
inline constexpr int kMsgOpenAModelFirst = 307;
inline constexpr int kMsgNoModelOnScreen = 404;
inline constexpr int kMsgClipboardNotAPicture = 2008;
inline constexpr int kMsgChooseASlotFirst = 2009;
inline constexpr int kMsgPrinterProblem = 4000;
inline constexpr int kMsgInstallProperly = 4001;
inline constexpr int kMsgQuitQuestion = 7777;

// Guide texts (ShowGuide), by code; kGuideClear empties the guide line.
inline constexpr int kGuideClear = -1;
inline constexpr int kGuideGreeting = 0;
inline constexpr int kGuideMakeAFace = 1;
inline constexpr int kGuidePointPlaced = 3;
inline constexpr int kGuideLineDrawn = 4;
inline constexpr int kGuidePointsLeft = 5;
inline constexpr int kGuideMakeSolid = 8;
inline constexpr int kGuideStopWork = 9;
inline constexpr int kGuideWorkStopped = 10;
inline constexpr int kGuideGoOn = 11;
inline constexpr int kGuideCancelled = 12;
inline constexpr int kGuideRename = 13;
inline constexpr int kGuideThickness = 14; // the thickness dialog is open
inline constexpr int kGuideSize = 15;      // the size dialog is open
inline constexpr int kGuideConfirmJoin = 16;
inline constexpr int kGuideFineDeformHowTo = 18; // fine deformation switched on
inline constexpr int kGuideFineDeformEnded = 19;
inline constexpr int kGuideNameTheSolid = 20;
inline constexpr int kGuideFineMoveOn = 21; // grid snapping off
inline constexpr int kGuideGridMoveOn = 22; // grid snapping on
inline constexpr int kGuideDeleteSolid = 23;
inline constexpr int kGuideLinesCross = 24;
inline constexpr int kGuideNoFurtherDeform = 25; // a corner would pass behind the middle plane
inline constexpr int kGuideSolidMade = 27;
inline constexpr int kGuideChoosePatternList = 28;
inline constexpr int kGuideSavePatternList = 29;
inline constexpr int kGuideEdgeTooShort = 30;
inline constexpr int kGuideDeletePatternEntry = 31;
inline constexpr int kGuideUnsavedChanges = 32;
inline constexpr int kGuidePickJoinPartner = 33;
inline constexpr int kGuideClearModel = 34;
inline constexpr int kGuidePrintMenu = 35;
inline constexpr int kGuidePrintSize = 36;
inline constexpr int kGuidePrinterSetup = 37;
inline constexpr int kGuidePrintView = 38;
inline constexpr int kGuidePatternAllFaces = 39;
inline constexpr int kGuideRemovePatterns = 40;
inline constexpr int kGuideDeformOutOfFrame = 41;
inline constexpr int kGuideWaiting = 42;
inline constexpr int kGuideResetPatterns = 43;
inline constexpr int kGuidePrinting = 44;
inline constexpr int kGuideModelSaved = 45;
inline constexpr int kGuideSolidSaved = 46;
inline constexpr int kGuidePatternListSaved = 47;
inline constexpr int kGuideSolidOutOfFrame = 48;
inline constexpr int kGuideMoveIntoFrameNow = 49;
inline constexpr int kGuideMoveThePoint = 51;
inline constexpr int kGuideChooseModelFile = 52;
inline constexpr int kGuideLoadSolid = 53;
inline constexpr int kGuideCopied = 54;
inline constexpr int kGuideChooseAPattern = 56;
inline constexpr int kGuideAddAPicture = 57;
inline constexpr int kGuideOutOfFrame = 58;
inline constexpr int kGuideContinuousOn = 59;
inline constexpr int kGuideContinuousOff = 60;
inline constexpr int kGuidePrintStart = 61;
inline constexpr int kGuideBalanceTest = 62;
inline constexpr int kGuideBasePartChosen = 63;
inline constexpr int kGuideSaveModelName = 64;
inline constexpr int kGuideSaveSolid = 65;
inline constexpr int kGuidePrintEyes = 66;
inline constexpr int kGuideTwist = 67; // the twist dialog is open
inline constexpr int kGuideSaveViewPicture = 70;
inline constexpr int kGuideClearAnimation = 71;
inline constexpr int kGuideSaveAnimation = 72;
inline constexpr int kGuideOpenAnimation = 73;
inline constexpr int kGuideSavingOff = 80;
inline constexpr int kGuideSavingOn = 81;
inline constexpr int kGuideJointText = 82;
inline constexpr int kGuidePrinterFault = 84;
inline constexpr int kGuideLowMemoryOn = 85;
inline constexpr int kGuideLowMemoryOff = 86;
inline constexpr int kGuideWhichColour = 87;
inline constexpr int kGuideNetsToFile = 88;
inline constexpr int kGuideSaveToFileOff = 89;
inline constexpr int kGuideRestyleHow = 90;
inline constexpr int kGuideRestyled = 91;
inline constexpr int kGuideQualityMedium = 92;
inline constexpr int kGuideQualityHigh = 93;
inline constexpr int kGuideQualityBest = 94;
inline constexpr int kGuideColourAllFaces = 95;
inline constexpr int kGuidePatternWholeModel = 96;
inline constexpr int kGuideGiant4 = 97;
inline constexpr int kGuideGiant16 = 98;
inline constexpr int kGuideGiantWarning = 99;
inline constexpr int kGuideLineTooShort = 100;
inline constexpr int kGuideSettingsReset = 101;
inline constexpr int kGuideSettingsStored = 102;
inline constexpr int kGuidePrintTheModel = 103;
inline constexpr int kGuideFastPreview = 107;
inline constexpr int kGuideSmoothing = 108;
inline constexpr int kGuideHorizon = 109;
inline constexpr int kGuideShadow = 110;
inline constexpr int kGuideListRead = 111;
inline constexpr int kGuideSolidInModel = 113;
inline constexpr int kGuideStrongFolds = 114;
inline constexpr int kGuideSectionShown = 115;
inline constexpr int kGuideReset = 1199;
inline constexpr int kGuideStraightCorner = 1234; // a corner of the front cap nearly straight
inline constexpr int kGuideWorking = 2005;
inline constexpr int kGuideClickAModel = 2009;
inline constexpr int kGuidePatternPosition = 2525;
inline constexpr int kGuideCutOutHowTo = 2530;
inline constexpr int kGuideGoodbye = 3000;
inline constexpr int kGuideExportModelDxf = 3222; // what the model DXF export does
inline constexpr int kGuideExportNetsDxf = 3232;  // what the net DXF export does
inline constexpr int kGuideMakeGif = 4000;
inline constexpr int kGuideGifRunning = 4001;
inline constexpr int kGuideGifDone = 4002;
inline constexpr int kGuideClickModelToDelete = 4444;
inline constexpr int kGuideChooseAFace = 4445;
inline constexpr int kGuideOpenOrMakeASolid = 4446;
inline constexpr int kGuideNoModelName = 7740;
inline constexpr int kGuideMakerSite = 7742;

struct CatalogueRow {
  int16_t code;
  const char *line1; // UTF-8
  const char *line2;
  const char *box; // nullptr: no box
};

// The row of `code`, or nullptr when the catalogue does not hold it.
const CatalogueRow *FindCatalogueRow(int code);
