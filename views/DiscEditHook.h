// "Edit Properties" of the disc lists: the disc properties window registers
// the function that opens it on a disc. Until one is set the command stays
// disabled.
#pragma once

#include <functional>

class CQuillDoc;
class QWidget;

using DiscEditFunction = std::function<void(CQuillDoc *doc, long dvdid, QWidget *parent)>;

inline DiscEditFunction &DiscEditHook()
{
    static DiscEditFunction hook;
    return hook;
}
