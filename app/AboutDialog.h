// "About quill": the program's name and version, the product's web address
// and the versions of the program and its two libraries.
//
// Use: CAboutDialog(webAddressSetting, mainFrame).exec();
#pragma once

#include <QDialog>

class QTreeWidget;

class CAboutDialog : public QDialog {
    Q_OBJECT
public:
    // `webAddress`: the product's web site, a setting; shown as a link when
    // it is an http or https address, as plain text otherwise.
    explicit CAboutDialog(const QString &webAddress, QWidget *parent = nullptr);

    QTreeWidget *FileList() const { return m_pFiles; }

private:
    QTreeWidget *m_pFiles;
};
