/*
 * Holds the fixed tip texts and picks among them. GetTipText guards the index, and PickTip maps
 * any random integer onto the table while stepping past the tip already on screen.
 */
#include "shell/TipsOfTheDay.h"

namespace {

// The array is sized by kTipCount, so more texts than that fail to compile, while fewer leave
// trailing null slots that GetTipText would return.
const char *const kTips[kTipCount] = {
    "You can close this window by clicking on OK.",
    "You should always separate your colors when doing laundry.",
    "Chances are, the sun won't come out tomorrow in Redmond, Washington, so don't bet that bottom dollar!",
    "The space of this tip is for sale.",
    "In DVD Explorer, clicking on a column header will re-sort the movies using that column.",
    "You can rearrange the columns in DVD Explorer by dragging the column headers.  You can also change the "
    "order by selecting \"Preferences\" under the \"View\" menu, and clicking on the \"Explorer\" tab.",
    "You can change most movie information directly from the Explorer by simply clicking on the info while it "
    "is highlighted.",
    "You can add movie information directly from the Quill Browser.",
    "You can refresh updated information by pressing F5.",
    "When you print from the Explorer, the output will match the columns you chose to display.",
    "You can drag movies from the Explorer to different folders.",
    "You can drag movies from the Explorer to the different list windows.  For example, dragging a movie to "
    "the Studio List will change the movie's studio.",
    "DVD Quill can keep track of discs you loan out.  Click on a disc in the list with the right mouse button "
    "and choose \"Loan to\".",
    "Clicking on movies with the right mouse button brings up a context-sensitive menu.",
    "You can resize the columns in DVD Explorer using the edges of each column header.",
    "You can merge two studios from the Studio List by dragging one to the other.",
    "You can add and delete categories from the Category List.",
    "You can search from movies directly from the Movie Search Bar.",
    "The Quill Browser indiciates a secure web site using a lock in the status bar.",
};

} // namespace

const char *GetTipText(int index) { return index >= 0 && index < kTipCount ? kTips[index] : nullptr; }

int PickTip(int randomValue, int shown)
{
    // In C++ % keeps the dividend's sign, so -5 % 19 is -5, which the correction turns into 14.
    int index = randomValue % kTipCount;
    if (index < 0)
        index += kTipCount;
    // Random 20 with shown 1 picks 1 and moves on to 2; a pick of 18 with shown 18 wraps to 0; the
    // default -1 never matches an index.
    return index == shown ? (index + 1) % kTipCount : index;
}
