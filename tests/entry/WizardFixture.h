// A collection opened in a document, with a person, two folders and a few
// names in the lists, and the means to drive the wizard's widgets.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <QWizard>

#include "ScriptedMessages.h"
#include "TempDir.h"
#include "db/QuillDatabase.h"
#include "entry/AddMovieWizard.h"
#include "entry/DiscPage.h"
#include "entry/EntryWidgets.h"
#include "gui/QuillDoc.h"
#include "gui/QuillView.h"

// Counts the hints the document sends.
class CHintCounter : public CQuillView {
public:
    using CQuillView::CQuillView;
    // Appends each hint in the order it arrives, so a test can compare the whole sequence at once
    // and clear it between steps.
    void OnUpdate(CQuillView *, int hint) override { hints.append(hint); }
    QList<int> hints;
};

// Owns a new collection file in its own temporary directory; doc, view and Db() are usable only
// after Open has returned true.
struct CWizardCollection {
    CTempDir dir;
    CScriptedMessages messages;
    std::unique_ptr<CQuillDoc> doc;
    CHintCounter *view = nullptr;
    long crime = -1, favourites = -1;

    // Creates the file, opens it through the document, then seeds a current person, three
    // top-level folders with Westerns nested under Genres, one director and one composer. It
    // returns false at the first failure; when the file cannot be created, doc stays null.
    bool Open()
    {
        const std::string path = dir.File("wizard.dvd");
        if (!CQuillDatabase::CreateCollection(path, messages))
            return false;
        doc = std::make_unique<CQuillDoc>(&messages);
        if (!doc->OnOpenDocument(QString::fromStdString(path)))
            return false;
        CQuillDatabase &db = Db();
        db.SetCurrentPersonId(db.ListSet(kindPerson)->AddName("Me"));
        crime = db.AddFolder("Crime", -1);
        favourites = db.AddFolder("Favourites", -1);
        db.AddFolder("Westerns", db.AddFolder("Genres", -1));
        for (const char *name : {"Michael Mann"})
            db.ListSet(kindDirector)->AddName(name);
        db.ListSet(kindComposer)->AddName("Elliot Goldenthal");
        view = new CHintCounter(doc.get());
        return true;
    }
    ~CWizardCollection()
    {
        delete view;
        doc.reset();
    }
    CQuillDatabase &Db() { return doc->GetDatabase(); }
    long long Count(const std::string &sql) { return Db().Connection().QueryValue(sql).AsInt(-1); }
};

// A missing widget ends the run through qFatal instead of handing back null.
template <class T>
T *Child(QWidget *parent, const char *name)
{
    T *child = parent->findChild<T *>(QString::fromLatin1(name));
    if (!child)
        qFatal("no widget %s", name);
    return child;
}

inline void Click(QWidget *parent, const char *name) { Child<QAbstractButton>(parent, name)->click(); }
inline void Type(QWidget *parent, const char *name, const QString &text)
{
    auto *edit = Child<QLineEdit>(parent, name);
    // Clearing first makes the keys replace the old text; keyClicks sends key events, so input
    // filters act as they would on real typing.
    edit->clear();
    QTest::keyClicks(edit, text);
}
inline void TypeInCombo(QWidget *parent, const char *name, const QString &text)
{
    Child<QComboBox>(parent, name)->setEditText(text);
}
inline void Choose(QWidget *parent, const char *name, const QStringList &names)
{
    Child<CLinkChooser>(parent, name)->SetChosen(names);
}
inline void CheckFolder(QWidget *parent, const QString &folder)
{
    // Recursive matching also finds nested folders such as Westerns; the first exact match is the
    // one ticked.
    const auto items = Child<QTreeWidget>(parent, "folders")->findItems(folder, Qt::MatchExactly | Qt::MatchRecursive);
    if (items.isEmpty())
        qFatal("no folder");
    items.first()->setCheckState(0, Qt::Checked);
}
