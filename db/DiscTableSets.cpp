// Record sets of the disc and its attached rows.
#include "db/TableSets.h"

#include "db/TableSetUtil.h"
#include "db/ValueCodes.h"

using quill::ByteValue;
using quill::DeleteRow;
using quill::SelectAllWhere;

CDVDTableSet::CDVDTableSet(CDbConnection *db)
    : CDbTableSet(db, "dvd",
                  {{"dvdid", dbLong},
                   {"releasestudioid", dbLong},
                   {"editionid", dbLong},
                   {"studiodvdid", dbText},
                   {"isbn", dbText},
                   {"aspectratio", dbText},
                   {"aspectratioalt", dbText},
                   {"anamorphicallyenhanced", dbBoolean},
                   {"closedcaption", dbBoolean},
                   {"regioncode", dbByte},
                   {"videoformat", dbByte},
                   {"releaseDate", dbDate},
                   {"msrp", dbInteger},
                   {"chapterstops", dbLong},
                   {"count", dbByte},
                   {"disctype", dbByte},
                   {"format", dbByte},
                   {"thx", dbBoolean}})
{
}

long CDVDTableSet::AddDisc(const DiscValues &v)
{
    AddNew();
    if (v.releaseStudioId != -1)
        Set(colReleaseStudioId, v.releaseStudioId);
    if (v.editionId != -1)
        Set(colEditionId, v.editionId);
    if (v.isbn)
        Set(colIsbn, *v.isbn);
    if (v.aspectRatio && !v.aspectRatio->empty())
        Set(colAspectRatio, quill::AspectRatioToStored(*v.aspectRatio));
    if (v.altAspectRatio && !v.altAspectRatio->empty())
        Set(colAspectRatioAlt, quill::AspectRatioToStored(*v.altAspectRatio));
    Set(colAnamorphic, v.anamorphic > 0);
    Set(colClosedCaption, v.closedCaption > 0);
    Set(colThx, v.thx > 0);
    if (v.chapterStops != -1)
        Set(colChapterStops, v.chapterStops);
    if (v.discCount != 255)
        Set(colCount, v.discCount);
    if (v.discType != 255)
        Set(colDiscType, v.discType);
    if (v.format != 255)
        Set(colFormat, v.format);
    if (v.catalogNumber && !v.catalogNumber->empty())
        Set(colStudioDvdId, quill::Utf8Prefix(*v.catalogNumber, 10));
    Set(colRegionCode, ByteValue(v.regionCode));
    Set(colVideoFormat, ByteValue(v.videoFormat));
    if (v.releaseDate && !(v.releaseDate->GetStatus() == COleDateTime::valid && v.releaseDate->GetValue() == 0.0))
        Set(colReleaseDate, v.releaseDate->DateOnly());
    if (v.msrp != -1)
        Set(colMsrp, v.msrp);
    if (!Update())
        return -1;
    return static_cast<long>(GetLastAddedRowid());
}

bool CDVDTableSet::UpdateDisc(long dvdid, const DiscValues &v)
{
    if (!Seek("dvdid", {dvdid}) || !Edit())
        return false;
    if (v.releaseStudioId != -1)
        Set(colReleaseStudioId, v.releaseStudioId);
    if (v.editionId != -1)
        Set(colEditionId, v.editionId);
    if (v.isbn)
        Set(colIsbn, *v.isbn);
    if (v.aspectRatio)
        Set(colAspectRatio, quill::AspectRatioToStored(*v.aspectRatio));
    if (v.altAspectRatio)
        Set(colAspectRatioAlt, quill::AspectRatioToStored(*v.altAspectRatio));
    if (v.anamorphic != -1)
        Set(colAnamorphic, v.anamorphic != 0);
    if (v.closedCaption != -1)
        Set(colClosedCaption, v.closedCaption != 0);
    if (v.thx != -1)
        Set(colThx, v.thx != 0);
    if (v.regionCode != -1)
        Set(colRegionCode, ByteValue(v.regionCode));
    if (v.videoFormat != -1)
        Set(colVideoFormat, ByteValue(v.videoFormat));
    if (v.catalogNumber)
        Set(colStudioDvdId, quill::Utf8Prefix(*v.catalogNumber, 10));
    if (v.releaseDate)
        Set(colReleaseDate, v.releaseDate->DateOnly());
    if (v.msrp >= 0)
        Set(colMsrp, v.msrp);
    if (v.chapterStops != -1)
        Set(colChapterStops, v.chapterStops);
    if (v.discCount != 255)
        Set(colCount, v.discCount);
    if (v.discType != 255)
        Set(colDiscType, v.discType);
    if (v.format != 255)
        Set(colFormat, v.format);
    return Update();
}

bool CDVDTableSet::DeleteDiscRow(long dvdid) { return Seek("dvdid", {dvdid}) && Delete(); }

bool CDVDTableSet::ReplaceReleaseStudio(long oldId, long newId)
{
    return ForEachSelected(SelectAllWhere("dvd", "releasestudioid", oldId),
                           [&](CDbTableSet &row) { return quill::SetColumn(row, colReleaseStudioId, newId); });
}

CDVDMovieTableSet::CDVDMovieTableSet(CDbConnection *db)
    : CDbLinkedIdSet(db, "[dvdmovie]", "[movieid]", "[dvdid]", "movieid")
{
}

long CDVDMovieTableSet::MovieOfDisc(long dvdid)
{
    if (!Seek("dvdid", {dvdid}))
        return -1;
    return static_cast<long>(GetLong(colOwner, -1));
}

long CDVDMovieTableSet::FirstDiscOfMovie(long movieid)
{
    if (!Seek("movieid", {movieid}))
        return -1;
    return static_cast<long>(GetLong(colLinked, -1));
}

CDVDAudioTableSet::CDVDAudioTableSet(CDbConnection *db)
    : CDbTableSet(db, "dvdaudio", {{"dvdid", dbLong}, {"languageid", dbLong}, {"encoding", dbLong}})
{
}

bool CDVDAudioTableSet::AudioExists(long dvdid, long languageid, long encoding)
{
    return RowExists("dvdid", {dvdid, languageid, encoding});
}

bool CDVDAudioTableSet::AddAudio(long dvdid, long languageid, long encoding)
{
    if (AudioExists(dvdid, languageid, encoding))
        return true;
    AddNew();
    Set(colDvdId, dvdid);
    Set(colLanguageId, languageid);
    Set(colEncoding, encoding);
    return Update();
}

bool CDVDAudioTableSet::RemoveAudio(long dvdid, long languageid, long encoding)
{
    return Seek("dvdid", {dvdid, languageid, encoding}) && Delete();
}

void CDVDAudioTableSet::DeleteDiscAudio(long dvdid)
{
    if (!ForEachSelected(SelectAllWhere("dvdaudio", "dvdid", dvdid), DeleteRow))
        throw CDbException(GetDatabase()->GetErrorText());
}

bool CDVDAudioTableSet::ReplaceAudioLanguage(long oldLanguageId, long newLanguageId)
{
    if (oldLanguageId == newLanguageId)
        return true;
    return ForEachSelected(SelectAllWhere("dvdaudio", "languageid", oldLanguageId), [&](CDbTableSet &row) {
        // Two tracks that become equal would break the unique index: keep one.
        if (RowExists("dvdid", {row.Get(colDvdId), newLanguageId, row.Get(colEncoding)}))
            return row.Delete();
        return quill::SetColumn(row, colLanguageId, newLanguageId);
    });
}

bool CDVDAudioTableSet::DeleteLanguageAudio(long languageid)
{
    return ForEachSelected(SelectAllWhere("dvdaudio", "languageid", languageid), DeleteRow);
}

void CDVDAudioTableSet::EncodingToText(int code, std::string &text) { quill::AudioEncodingToText(code, text); }
int CDVDAudioTableSet::EncodingCount() { return quill::kAudioEncodingCount; }
int CDVDAudioTableSet::EncodingFromFreeText(const std::string &text) { return quill::AudioEncodingFromFreeText(text); }
int CDVDAudioTableSet::EncodingFromText(const std::string &text) { return quill::AudioEncodingFromText(text); }

CDVDMediaTableSet::CDVDMediaTableSet(CDbConnection *db)
    : CDbTableSet(db, "dvdmedia", {{"dvdid", dbLong}, {"mediapath", dbMemo}, {"mediatype", dbByte}})
{
}

bool CDVDMediaTableSet::SetMedia(long dvdid, unsigned char mediatype, const std::string &path)
{
    if (!SeekForUpsert("dvdid", {dvdid, mediatype}))
        return false;
    Set(colMediaPath, path);
    return Update();
}

bool CDVDMediaTableSet::GetMedia(long dvdid, unsigned char mediatype, std::string &path)
{
    path.clear();
    if (!Seek("dvdid", {dvdid, mediatype}))
        return false;
    path = GetText(colMediaPath);
    return true;
}

bool CDVDMediaTableSet::DeleteMedia(long dvdid, unsigned char mediatype)
{
    return Seek("dvdid", {dvdid, mediatype}) && Delete();
}

CDVDNotesTableSet::CDVDNotesTableSet(CDbConnection *db)
    : CDbTableSet(db, "dvdnotes", {{"dvdid", dbLong}, {"personid", dbLong}, {"notes", dbMemo}, {"rating", dbByte}})
{
}

bool CDVDNotesTableSet::SetNotes(long dvdid, const std::string &notes, unsigned char rating, long personid)
{
    if (Seek("dvdid", {dvdid, personid})) {
        // No notes and no rating left: the row goes. Empty notes with a
        // rating keep the row, so the rating is not lost.
        if (notes.empty() && rating == 255)
            return Delete();
        if (!Edit())
            return false;
        Set(colNotes, notes);
        if (rating != 255)
            Set(colRating, rating);
        return Update();
    }
    if (notes.empty() && rating == 255)
        return true;
    AddNew();
    Set(colDvdId, dvdid);
    Set(colPersonId, personid);
    if (!notes.empty())
        Set(colNotes, notes);
    if (rating != 255)
        Set(colRating, rating);
    return Update();
}

bool CDVDNotesTableSet::GetNotes(long dvdid, std::string &notes, unsigned char &rating, long personid)
{
    notes.clear();
    rating = 0;
    if (!Seek("dvdid", {dvdid, personid}))
        return false;
    notes = GetText(colNotes);
    rating = static_cast<unsigned char>(GetLong(colRating, 255));
    return true;
}

bool CDVDNotesTableSet::DeleteNotes(long dvdid, long personid) { return Seek("dvdid", {dvdid, personid}) && Delete(); }
