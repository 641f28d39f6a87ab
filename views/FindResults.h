// The one way searches show what they found: a result window of the discs,
// titled with the number of matches.
#pragma once

class CDVDMovieQuery;
class CFindMovieResultView;
class CQuillDoc;

// Null when no window could be opened (the user was told).
CFindMovieResultView *OpenSearchResults(CQuillDoc *doc, const CDVDMovieQuery &query);
