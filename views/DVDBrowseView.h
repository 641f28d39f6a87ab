// A plain view of one text, drawn at the top left; setting the text also
// names the window.
#pragma once

#include <QScrollArea>

class QLabel;
class QPrinter;

class CDVDBrowseView : public QScrollArea {
    Q_OBJECT
public:
    explicit CDVDBrowseView(QWidget *parent = nullptr);

    void SetText(const QString &text);
    QString GetText() const;
    // Prints the text at the top left of one page.
    void Print(QPrinter &printer) const;

signals:
    void captionChanged(const QString &caption);

private:
    QLabel *m_pText;
};
