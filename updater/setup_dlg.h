// The updater's one dialog: a banner, the update button, Cancel and a line for the wait text.
#pragma once

#include <QDialog>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QString>

namespace updater {

class CSetupDlg : public QDialog {
  Q_OBJECT
public:
  // packageFolder: the folder of the update package (the updater's own folder); caption: the
  // caption of the box that ends the run.
  CSetupDlg(const QString &packageFolder, const QString &caption);

  // The controls, placed as the dialog's template places them (in dialog units).
  QLabel banner{this};
  QPushButton IDOK{this};
  QPushButton IDCANCEL{this};
  QLabel Static1000{this};

  // Runs the update, shows its box and ends the dialog.
  void OnOK();

private:
  void OnInitDialog();
  // Dialog units to pixels, from the dialog font's average character size.
  QRect DialogRect(int x, int y, int width, int height) const;

  QString packageFolder_;
  QString caption_;
  QIcon m_hIcon;
  QFont m_okFont;
};

// The application: builds the dialog, runs it modally and ends when it closes.
class CSetupApp {
public:
  int InitInstance();
};

} // namespace updater
