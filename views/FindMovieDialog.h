// "Filter Movies": criteria on eight pages, turned into a disc query by the
// core's BuildQuery. Modeless it searches: "Find" opens a result window and
// closes the dialog. Modal it filters a report: "Find" hands the query back.
#pragma once

#include <QDialog>
#include <QPointer>
#include <optional>

#include "query/DVDMovieQuery.h"
#include "query/FindQuery.h"

class CQuillDoc;
class QTabWidget;
class CFindMoviePage;

class CFindMovieDialog : public QDialog {
    Q_OBJECT
public:
    static const char *const kTitle;       // "Filter Movies"
    static const char *const kSearchTitle; // "Find Movie"

    // `search`: the modeless search dialog, deleted when closed.
    CFindMovieDialog(CQuillDoc *doc, bool search, const QString &title, QWidget *parent = nullptr);

    // Opens the modeless search dialog over the document.
    static CFindMovieDialog *OpenSearch(CQuillDoc *doc, QWidget *parent);
    // The modal filter, its discs shown in a result window.
    static void FilterIntoResults(CQuillDoc *doc, QWidget *parent);
    // The modal filter: the query after "Find", nothing when cancelled.
    static std::optional<CDVDMovieQuery> AskFilter(CQuillDoc *doc, QWidget *parent);

    QTabWidget *Sheet() const { return m_pSheet; }
    // The controls as field values, with the pages shown so far.
    quill::FindFields Fields() const;
    // The query of the last "Find" (modal mode).
    const std::optional<CDVDMovieQuery> &Query() const { return m_query; }

public slots:
    void OnFind();

private:
    // The dialog of the kind kept for the collection, made on first use.
    static CFindMovieDialog *SessionDialog(CQuillDoc *doc, bool search, QWidget *parent);

    QPointer<CQuillDoc> m_pDoc;
    bool m_bSearch;
    QTabWidget *m_pSheet;
    QList<CFindMoviePage *> m_pages;
    quill::CFindPagesShown m_shown;
    std::optional<CDVDMovieQuery> m_query;
};
