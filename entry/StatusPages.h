// The pages about the disc's state and place: status, purchase, wishlist,
// order, folders, and the wizard's last page.
#pragma once

#include "entry/DiscPage.h"

class CNumberEdit;
class QButtonGroup;
class QComboBox;
class QDateEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Show and Take are empty here, so this page never reads or writes the entry; what the user picks
// is only reachable through Choice.
class CAddMovieWizardPropPage7 : public CDiscPage {
    Q_OBJECT
public:
    explicit CAddMovieWizardPropPage7(CAddMovieWizard &sheet);
    // The radio button chosen, -1 when none.
    int Choice() const;
    bool isComplete() const override;
    void Show(const DiscEntry &) override {}
    void Take(DiscEntry &) const override {}

private:
    QButtonGroup *m_pChoice;
};

class CAddMovieWizardPropPage8Own : public CDiscPage {
    Q_OBJECT
public:
    explicit CAddMovieWizardPropPage8Own(CAddMovieWizard &sheet);
    void Show(const DiscEntry &entry) override;
    void Take(DiscEntry &entry) const override;
    // Only this page and the ordered page override CheckTyped, and they are the two pages that
    // have both a price edit and a date edit.
    bool CheckTyped() override;

private:
    QDateEdit *m_pDate;
    QComboBox *m_pVendor;
    CNumberEdit *m_pPrice;
};

class CAddMovieWizardPropPage8Want : public CDiscPage {
    Q_OBJECT
public:
    explicit CAddMovieWizardPropPage8Want(CAddMovieWizard &sheet);
    void Show(const DiscEntry &entry) override;
    void Take(DiscEntry &entry) const override;

private:
    // The priority combo is this page's only widget, and the page does not override CheckTyped.
    QComboBox *m_pPriority;
};

class CAddMovieWizardPropPage8Ordered : public CDiscPage {
    Q_OBJECT
public:
    explicit CAddMovieWizardPropPage8Ordered(CAddMovieWizard &sheet);
    void Show(const DiscEntry &entry) override;
    void Take(DiscEntry &entry) const override;
    bool CheckTyped() override;

private:
    void OnMarkReceived();

    QComboBox *m_pVendor, *m_pNumber, *m_pStatus;
    CNumberEdit *m_pPrice;
    QDateEdit *m_pDate;
};

class CAddMovieWizardPropPageFolders : public CDiscPage {
    Q_OBJECT
public:
    explicit CAddMovieWizardPropPageFolders(CAddMovieWizard &sheet);
    void Show(const DiscEntry &entry) override;
    void Take(DiscEntry &entry) const override;

private:
    // The tree is this page's only widget, so Show and Take are its only link to the entry.
    QTreeWidget *m_pTree;
};

class CAddMovieWizardPropPageEnd : public CDiscPage {
    Q_OBJECT
public:
    // Show and Take are empty, so nothing on this last page goes into the entry; Report is its
    // only public input besides the constructor.
    explicit CAddMovieWizardPropPageEnd(CAddMovieWizard &sheet);
    void Report(const std::vector<std::string> &lines);
    void Show(const DiscEntry &) override {}
    void Take(DiscEntry &) const override {}

private:
    QListWidget *m_pList;
};
