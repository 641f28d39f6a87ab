// The program's start options for runs that nobody answers: the themes from
// the source tree, and the collection's first person as the user instead of
// the who-are-you question (picture programs and benchmarks).
#pragma once

#include "app/QuillApp.h"
#include "db/QuillDatabase.h"
#include "gui/QuillDoc.h"

inline CQuillApp::Options FirstPersonProgramOptions(const QString &programDirectory)
{
    CQuillApp::Options options;
    options.programDirectory = programDirectory;
    options.settleCurrentPerson = [](CQuillDoc &doc) {
        long id = -1;
        doc.GetDatabase().QueryLong("SELECT MIN(personid) FROM person", id);
        doc.GetDatabase().SetCurrentPersonId(id);
        return id;
    };
    return options;
}
