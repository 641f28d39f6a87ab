// The Import Wizard: six pages that describe a text file and its columns,
// then import it into the collection. What a line becomes is decided by
// quill::RunImport; the pages only gather the description.
#pragma once

#include <optional>

#include <QWizard>
#include <QWizardPage>

#include <string>
#include <vector>

#include "io/TextImport.h"

class CQuillDoc;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;

class CImportWizard : public QWizard {
    Q_OBJECT
public:
    enum PageId { pageIntro, pageFileChoose, pageFileType, pageFileColumns, pagePreImport, pageDone };

    explicit CImportWizard(CQuillDoc *doc, QWidget *parent = nullptr);

    CQuillDoc *Document() const { return m_pDoc; }
    quill::ImportDescription &Description() { return m_description; }
    // The file's lines, read when the kind page is first shown.
    std::vector<std::string> &Lines() { return m_lines; }
    bool LinesRead() const { return m_bLinesRead; }
    void SetLinesRead() { m_bLinesRead = true; }
    // Runs the import with the "Importing" window; the result text, or
    // nothing when the wizard was closed meanwhile (it is then gone).
    std::optional<QString> RunImport();
    // The form the system's locale writes short dates in.
    static quill::ImportDateForm LocaleDateForm();

private:
    CQuillDoc *m_pDoc;
    quill::ImportDescription m_description;
    std::vector<std::string> m_lines;
    bool m_bLinesRead = false;
};

class CImportWizardIntro : public QWizardPage {
    Q_OBJECT
public:
    explicit CImportWizardIntro(QWidget *parent = nullptr);
};

class CImportWizardFileChoose : public QWizardPage {
    Q_OBJECT
public:
    explicit CImportWizardFileChoose(CImportWizard *wizard);
    bool isComplete() const override;
    bool validatePage() override;
    QLineEdit *PathEdit() const { return m_pPath; }

private:
    CImportWizard *m_pWizard;
    QLineEdit *m_pPath;
};

class CImportWizardFileType : public QWizardPage {
    Q_OBJECT
public:
    explicit CImportWizardFileType(CImportWizard *wizard);
    void initializePage() override;
    bool validatePage() override;
    int nextId() const override;

private:
    CImportWizard *m_pWizard;
    QButtonGroup *m_pKind;
    QLineEdit *m_pSeparator;
    QCheckBox *m_pHeader;
    QCheckBox *m_pCsv;
    QListWidget *m_pContents;
};

class CImportWizardFileColumns : public QWizardPage {
    Q_OBJECT
public:
    explicit CImportWizardFileColumns(CImportWizard *wizard);
    void initializePage() override;
    bool validatePage() override;

    QListWidget *Available() const { return m_pAvailable; }
    QListWidget *FileColumns() const { return m_pFileColumns; }
    QTableWidget *Grid() const { return m_pGrid; }
    QComboBox *Dates() const { return m_pDates; }
    void LoadConfiguration(const QString &preset);

private:
    void Add();
    void Remove();
    void Move(int step);
    void AppendFileColumn(int code);
    void RemoveFileColumns(const QList<int> &rows);
    void FillAvailable();
    void FillGrid();
    void ShowDates();
    std::vector<int> Mapping() const;
    quill::ImportDateForm DateForm() const;

    CImportWizard *m_pWizard;
    QListWidget *m_pAvailable;
    QListWidget *m_pFileColumns;
    QComboBox *m_pConfiguration;
    QComboBox *m_pDates;
    quill::ImportGrid m_grid; // the grid's text as the file has it
    QTableWidget *m_pGrid;
};

class CImportWizardPreImport : public QWizardPage {
    Q_OBJECT
public:
    explicit CImportWizardPreImport(CImportWizard *wizard);
    void initializePage() override;
    bool validatePage() override;

private:
    CImportWizard *m_pWizard;
    QButtonGroup *m_pStatus;
};

class CImportWizardDone : public QWizardPage {
    Q_OBJECT
public:
    explicit CImportWizardDone(CImportWizard *wizard);
    void initializePage() override;

private:
    CImportWizard *m_pWizard;
    QLabel *m_pResult;
    bool m_bImported = false;
};
