// The pages about the movie: begin, find an existing movie, basic info,
// cast, crew, synopsis and the personal entries.
#pragma once

#include <array>

#include "entry/DiscPage.h"

class CLinkChooser;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QGroupBox;
class QDateEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

class CAddMovieWizardPropPage1 : public CDiscPage {
    Q_OBJECT
public:
    explicit CAddMovieWizardPropPage1(CAddMovieWizard &sheet);
    int BeginChoice() const;
    void Show(const DiscEntry &) override {}
    void Take(DiscEntry &) const override {}

private:
    QButtonGroup *m_pChoice;
};

class CAddMovieWizardPropPage2alt : public CDiscPage {
    Q_OBJECT
public:
    explicit CAddMovieWizardPropPage2alt(CAddMovieWizard &sheet);
    QString MovieTitle() const;
    void initializePage() override;
    void Show(const DiscEntry &) override {}
    void Take(DiscEntry &) const override {}

private:
    QComboBox *m_pTitle;
};

class CAddMovieWizardPropPage2 : public CDiscPage {
    Q_OBJECT
public:
    explicit CAddMovieWizardPropPage2(CAddMovieWizard &sheet);
    bool isComplete() const override;
    void Show(const DiscEntry &entry) override;
    void Take(DiscEntry &entry) const override;
    QString Title() const;

private:
    QLineEdit *m_pTitle, *m_pYear;
    QComboBox *m_pRating, *m_pStudio, *m_pCountry, *m_pLanguage;
    QSpinBox *m_pRuntime;
    CLinkChooser *m_pCategories;
    QCheckBox *m_pColor;
    QPushButton *m_pConsult;
    QMenu *ConsultMenu();
};

class CAddMovieWizardPropPage3 : public CDiscPage {
    Q_OBJECT
public:
    explicit CAddMovieWizardPropPage3(CAddMovieWizard &sheet);
    void Show(const DiscEntry &entry) override;
    void Take(DiscEntry &entry) const override;

private:
    void Fill(const std::vector<CastRow> &rows, const std::vector<bool> &selected);
    std::vector<bool> Selected() const;
    void UpdateButtons();
    void OnAdd();
    void OnDelete();
    void OnMove(bool up);

    std::vector<CastRow> m_rows;
    QTreeWidget *m_pList;
    QComboBox *m_pActor;
    QLineEdit *m_pCharacter;
    QPushButton *m_pAdd, *m_pDelete, *m_pUp, *m_pDown;
};

class CAddMovieWizardPropPageCrew : public CDiscPage {
    Q_OBJECT
public:
    explicit CAddMovieWizardPropPageCrew(CAddMovieWizard &sheet);
    void Show(const DiscEntry &entry) override;
    void Take(DiscEntry &entry) const override;

private:
    std::array<CLinkChooser *, kCrewListCount> m_pLists{};
};

class CAddMovieWizardPropPageSynopsis : public CDiscPage {
    Q_OBJECT
public:
    explicit CAddMovieWizardPropPageSynopsis(CAddMovieWizard &sheet);
    void Show(const DiscEntry &entry) override;
    void Take(DiscEntry &entry) const override;

private:
    QPlainTextEdit *m_pText;
};

class CAddMovieWizardPropPagePersonal : public CDiscPage {
    Q_OBJECT
public:
    explicit CAddMovieWizardPropPagePersonal(CAddMovieWizard &sheet);
    void Show(const DiscEntry &entry) override;
    void Take(DiscEntry &entry) const override;
    // The location belongs to an owned disc only.
    void StatusChanged(int status);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QSpinBox *m_pRating;
    QComboBox *m_pLocation;
    QPlainTextEdit *m_pNotes;
    QLineEdit *m_pCatalogId;
    // The loan out now: borrower (empty: at home), lent on and due on (the
    // lowest date stands for "not known" and "no due date"), a note.
    QGroupBox *m_pLoan;
    QComboBox *m_pBorrower;
    QDateEdit *m_pLentOn, *m_pDueOn;
    QLineEdit *m_pLoanNote;
};
