// The one way searches show what they found: a result window of the discs,
// titled with the number of matches.
#pragma once

class CDVDMovieQuery;
class CFindMovieResultView;
class CQuillDoc;
class QString;

// A search's new results replace its last ones in their window (`search`
// names the search: the dialog's title). Null when no window could be
// opened (the user was told).
CFindMovieResultView *OpenSearchResults(CQuillDoc *doc, const CDVDMovieQuery &query, const QString &search);
