// The pages about the disc: basic disc info with its cover image, the
// audio tracks and subtitles, and the features.
#pragma once

#include "entry/DiscPage.h"

class CLinkChooser;
class CNumberEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

class CAddMovieWizardPropPage4 : public CDiscPage {
    Q_OBJECT
public:
    explicit CAddMovieWizardPropPage4(CAddMovieWizard &sheet);
    void Show(const DiscEntry &entry) override;
    void Take(DiscEntry &entry) const override;
    void initializePage() override;
    QString Format() const;
    bool CheckTyped() override;
    // Shows the image of the file, or the no-cover image for an empty path.
    void ShowCover(const QString &path);
    const QString &CoverPath() const { return m_strCoverPath; }

private:
    void OnSelectImage();

    QComboBox *m_pReleaseStudio, *m_pEdition, *m_pAspect, *m_pAltAspect, *m_pRegion, *m_pVideoFormat;
    QComboBox *m_pDiscType, *m_pFormat;
    QLineEdit *m_pReleaseDate; // typed: ISO or the locale's form, empty for none
    CNumberEdit *m_pMsrp;
    QCheckBox *m_pAnamorphic, *m_pClosedCaption, *m_pThx;
    QLineEdit *m_pCatalogNumber, *m_pIsbn, *m_pBarcode;
    QLabel *m_pCover;
    QSpinBox *m_pDiscCount, *m_pChapterStops;
    QString m_strCoverPath;
};

class CAddMovieWizardPropPage5 : public CDiscPage {
    Q_OBJECT
public:
    explicit CAddMovieWizardPropPage5(CAddMovieWizard &sheet);
    void Show(const DiscEntry &entry) override;
    void Take(DiscEntry &entry) const override;

private:
    void FillTracks();
    void OnAdd();
    void OnDelete();

    std::vector<AudioTrack> m_tracks;
    QListWidget *m_pLanguages, *m_pFormats, *m_pTracks;
    QPushButton *m_pAdd, *m_pDelete;
    CLinkChooser *m_pSubtitles;
};

class CAddMovieWizardPropPage6 : public CDiscPage {
    Q_OBJECT
public:
    explicit CAddMovieWizardPropPage6(CAddMovieWizard &sheet);
    void Show(const DiscEntry &entry) override;
    void Take(DiscEntry &entry) const override;

private:
    void OnAdd();
    void OnDelete();

    QComboBox *m_pFeature;
    QListWidget *m_pList;
    QPushButton *m_pAdd, *m_pDelete;
};
