// "Quill's Tip o' the Day", at start-up and from the Help menu.
//
// Use: CTipDialog dialog(settings.ShowTips(), mainFrame); dialog.exec();
//      settings.SetShowTips(dialog.ShowAtStartup());
// Tips are picked by the C library's random generator, which the program
// seeds once at start.
#pragma once

#include <QDialog>
#include <cstdlib>
#include <functional>

class QCheckBox;
class QLabel;

class CTipDialog : public QDialog {
    Q_OBJECT
public:
    // `random` gives the generator's next value (tests pass their own).
    explicit CTipDialog(
        bool showAtStartup, QWidget *parent = nullptr, std::function<int()> random = [] { return std::rand(); });

    // "Show pointless tips on startup", as the user left it.
    bool ShowAtStartup() const;
    // The index of the tip on screen, 0 .. 18.
    int CurrentTip() const { return m_nTip; }

    // Shows the next tip ("&Next").
    void ShowNextTip();

private:
    std::function<int()> m_random;
    int m_nTip = -1;
    QLabel *m_pText;
    QCheckBox *m_pShowAtStartup;
};
