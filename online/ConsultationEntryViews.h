// The consultation window's job entry: a tab to queue titles to add and a
// tab to queue stored movies for an update.
#pragma once

#include <QTabWidget>
#include <QWidget>
#include <vector>

#include "shell/ConsultationQueue.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// "Add Movie - Specify": title, format, status and site of a new add job.
class CConsultationAddMovieView : public QWidget {
    Q_OBJECT
public:
    CConsultationAddMovieView(const QStringList &mediaNames, const QStringList &sites, QWidget *parent = nullptr);

    QLineEdit *TitleEdit() const { return m_pTitle; }
    QComboBox *FormatBox() const { return m_pFormat; }
    QComboBox *SiteBox() const { return m_pSite; }
    QButtonGroup *StatusGroup() const { return m_pStatus; }
    QPushButton *AddButton() const { return m_pAdd; }

signals:
    void addJob(const QString &title, const QString &site, const QString &format, int status);

private:
    void OnAdd();

    QLineEdit *m_pTitle;
    QComboBox *m_pFormat;
    QButtonGroup *m_pStatus;
    QComboBox *m_pSite;
    QPushButton *m_pAdd;
};

// The form beside the movie list: what to update, from where, the
// selection aid and the add button.
class CConsultationUpdateMovieFormView : public QWidget {
    Q_OBJECT
public:
    CConsultationUpdateMovieFormView(const QStringList &sites, QWidget *parent = nullptr);
    QComboBox *UpdateBox() const { return m_pUpdate; }
    QComboBox *SiteBox() const { return m_pSite; }
    QComboBox *SelectBox() const { return m_pSelect; }
    QPushButton *AddButton() const { return m_pAdd; }

private:
    QComboBox *m_pUpdate;
    QComboBox *m_pSite;
    QComboBox *m_pSelect;
    QPushButton *m_pAdd;
};

// "Update Movie": every movie of the collection, several chosen at once.
class CConsultationUpdateMovieView : public QWidget {
    Q_OBJECT
public:
    CConsultationUpdateMovieView(const QStringList &sites, QWidget *parent = nullptr);

    void SetMovies(std::vector<quill::CMovieDisc> movies);
    QTreeWidget *MovieList() const { return m_pList; }
    CConsultationUpdateMovieFormView *Form() const { return m_pForm; }
    // The selection aid: "all", "none", "owned", "ordered", "wishlist",
    // "DVDs", "laserdiscs" by index.
    void SelectBy(int aid);

signals:
    void updateJobs(const std::vector<quill::CMovieDisc> &movies, const QString &site);

private:
    void OnAdd();

    QTreeWidget *m_pList;
    CConsultationUpdateMovieFormView *m_pForm;
    std::vector<quill::CMovieDisc> m_movies;
};

class CConsultationQueueAddView : public QTabWidget {
    Q_OBJECT
public:
    CConsultationQueueAddView(const QStringList &mediaNames, const QStringList &sites, QWidget *parent = nullptr);
    CConsultationAddMovieView *AddMovieView() const { return m_pAdd; }
    CConsultationUpdateMovieView *UpdateMovieView() const { return m_pUpdate; }

private:
    CConsultationAddMovieView *m_pAdd;
    CConsultationUpdateMovieView *m_pUpdate;
};
