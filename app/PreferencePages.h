// The seven pages of the Preferences sheet. Each page copies its settings
// when it is made and writes them back only when the sheet is confirmed
// and the page was shown at least once; what the views must do about the
// change is gathered in a CPreferenceChanges.
#pragma once

#include <QSet>
#include <QWidget>
#include <array>
#include <memory>

#include "query/ColumnChooser.h"
#include "shell/SettingsText.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QRadioButton;
class CQuillSettings;
class IUserMessages;

// What the confirmed sheet asks of the program.
struct CPreferenceChanges {
    QSet<int> hints;           // update hints for every collection's views
    bool sitesChanged = false; // the search bar's site list is refilled
};

class CPreferencePage : public QWidget {
    Q_OBJECT
public:
    CPreferencePage(const QString &title, QWidget *parent = nullptr);
    const QString &Title() const { return m_strTitle; }
    bool WasShown() const { return m_bShown; }
    // Whether the page may be left as it stands (it says why not).
    virtual bool CanLeave() { return true; }
    virtual void Apply(CQuillSettings &settings, CPreferenceChanges &changes) = 0;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_strTitle;
    bool m_bShown = false;
};

// A check box and a count from 0 to 255: an actor limit.
struct CActorLimitControls {
    QCheckBox *on = nullptr;
    QSpinBox *count = nullptr;
    void Make(const QString &text, QWidget *parent);
    void Set(const CActorLimit &limit);
    CActorLimit Get() const;
};

class CQuillConfigExplorer : public CPreferencePage {
    Q_OBJECT
public:
    explicit CQuillConfigExplorer(const CQuillSettings &settings, QWidget *parent = nullptr);
    void Apply(CQuillSettings &settings, CPreferenceChanges &changes) override;

    CActorLimitControls m_actorLimit;
    QCheckBox *m_pShowEdition, *m_pFolderCounts;
    QRadioButton *m_pDblClickBrowser, *m_pDblClickProperties;
    QComboBox *m_pThumbSize;
    QCheckBox *m_pTooltips, *m_pTipTitle, *m_pTipInfo, *m_pTipStatus;
    QSpinBox *m_pLoanDays;
};

class CQuillConfigList : public CPreferencePage {
    Q_OBJECT
public:
    explicit CQuillConfigList(const CQuillSettings &settings, QWidget *parent = nullptr);
    void Apply(CQuillSettings &settings, CPreferenceChanges &changes) override;

    QComboBox *m_pFolder;
    QTreeWidget *m_pShown, *m_pAvailable;
    QPushButton *m_pAdd, *m_pDelete, *m_pUp, *m_pDown;

private:
    void Fill(int selectShownPosition = -1);
    void UpdateButtons();
    quill::CColumnChooser m_chooser;
};

class CQuillConfigPrint : public CPreferencePage {
    Q_OBJECT
public:
    explicit CQuillConfigPrint(const CQuillSettings &settings, QWidget *parent = nullptr);
    void Apply(CQuillSettings &settings, CPreferenceChanges &changes) override;
    // The font chosen for the selected row (what "&Select..." does after
    // its dialog).
    void SetSelectedFont(const QFont &font);

    QTreeWidget *m_pList;
    QLabel *m_pSelection, *m_pFaceName;
    QPushButton *m_pSelect;

private:
    void ShowSelection();
    std::array<CFontDescription, kFontCount> m_fonts;
};

class CQuillConfigConsult : public CPreferencePage {
    Q_OBJECT
public:
    CQuillConfigConsult(const CQuillSettings &settings, IUserMessages &messages, QWidget *parent = nullptr);
    bool CanLeave() override;
    void Apply(CQuillSettings &settings, CPreferenceChanges &changes) override;

    CActorLimitControls m_actorLimit;
    QLineEdit *m_pDirectory;
    QPushButton *m_pBrowse;
    QCheckBox *m_pSingleMatch, *m_pAutoAdd, *m_pProperties, *m_pMarkOwned, *m_pAutoClose;

private:
    IUserMessages &m_messages;
};

class CQuillConfigDVDBrowser : public CPreferencePage {
    Q_OBJECT
public:
    explicit CQuillConfigDVDBrowser(const CQuillSettings &settings, QWidget *parent = nullptr);
    void Apply(CQuillSettings &settings, CPreferenceChanges &changes) override;

    QComboBox *m_pTheme;
    CActorLimitControls m_actorLimit;
};

class CQuillConfigSites : public CPreferencePage {
    Q_OBJECT
public:
    explicit CQuillConfigSites(const CQuillSettings &settings, QWidget *parent = nullptr);
    void Apply(CQuillSettings &settings, CPreferenceChanges &changes) override;

    QListWidget *m_pSites;
    // TMDb: the key (masked), the country, the answers' language, the address.
    QLineEdit *m_pTmdbKey;
    QLineEdit *m_pTmdbCountry;
    QLineEdit *m_pTmdbLanguage;
    QLineEdit *m_pTmdbBase;
};

class CQuillConfigColorsFonts : public CPreferencePage {
    Q_OBJECT
public:
    explicit CQuillConfigColorsFonts(const CQuillSettings &settings, QWidget *parent = nullptr);
    void Apply(CQuillSettings &settings, CPreferenceChanges &changes) override;
    // A colour chosen in one of the pickers: the selected row takes it at once.
    void SetSelectedForeground(const QColor &colour);
    void SetSelectedBackground(const QColor &colour);

    QTreeWidget *m_pList;
    QLabel *m_pSelection;
    QPushButton *m_pForeground, *m_pBackground;

private:
    void ShowRow(int row);
    void ShowSelection();
    void SetSelectedColour(std::array<long, kFeatureColourCount> &colours, const QColor &colour);
    std::array<long, kFeatureColourCount> m_foregrounds{}, m_backgrounds{};
    bool m_bChanged = false;
};
