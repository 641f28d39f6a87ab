// The information pane of the web browser: a status line, the action button
// ("Add Movie" / "Update Movie"), "Select All" and "Unselect All" in update
// mode, and a tree that offers candidate movies or discs, or shows the
// retrieved record field by field.
#pragma once

#include <QWidget>

#include "filter/MovieFilterInfo.h"

class QLabel;
class QPushButton;
class QTreeWidget;

class CInfoPane : public QWidget {
    Q_OBJECT
public:
    explicit CInfoPane(QWidget *parent = nullptr);

    void SetStatus(const QString &text);
    QString Status() const;
    // Hidden with an empty caption.
    void ShowButton(const QString &caption);
    bool IsButtonShown() const;
    QPushButton *Button() const { return m_pAction; }
    QTreeWidget *Tree() const { return m_pTree; }

    // Candidates: one top item per text; choosing one reports its index.
    void ShowChoices(const CStringList &texts);
    // The record, one top item per field; with check boxes in update mode.
    void ShowRecord(const CMovieFilterInfo &info, bool updateMode);
    // Ticks of the record's fields in tree order (update mode).
    std::vector<bool> Ticks() const;
    void SelectAll(bool tick);

signals:
    void choiceMade(int index);
    void actionRequested();

private:
    QLabel *m_pStatus;
    QPushButton *m_pAction;
    QPushButton *m_pSelectAll;
    QPushButton *m_pUnselectAll;
    QTreeWidget *m_pTree;
    bool m_bChoosing = false;
};
