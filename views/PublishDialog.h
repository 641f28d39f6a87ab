// File > Publish...: what to publish, with which theme, into which folder,
// then the site written with progress and Cancel.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <cstdint>

class CQuillDoc;
class IUserMessages;
class QComboBox;
class QLineEdit;
class QSpinBox;

// An explorer node offered as "what" beside the four fixed choices.
struct PublishNode {
    uint32_t flags = 0;
    QString value;
    QString caption;
};

class CPublishDialog : public QDialog {
    Q_OBJECT
public:
    CPublishDialog(const QStringList &themes, const QString &theme, const PublishNode *node, QWidget *parent = nullptr);

    PublishNode Chosen() const;
    QString Theme() const;
    QString Folder() const;
    int PageSize() const;

    QComboBox *What() const { return m_pWhat; }
    QLineEdit *FolderEdit() const { return m_pFolder; }

private:
    QComboBox *m_pWhat;
    QComboBox *m_pTheme;
    QLineEdit *m_pFolder;
    QSpinBox *m_pPageSize;
    QList<PublishNode> m_nodes;
};

// The command; `node` is the explorer's chosen node, or null.
void OnPublish(CQuillDoc *doc, IUserMessages &messages, QWidget *parent, const PublishNode *node);

// Scales a cover to `maxWidth` pixels wide into `target` (PNG or JPEG by its
// extension); false when the picture cannot be read or written.
bool ScaleCoverFile(const std::string &source, const std::string &target, int maxWidth);
