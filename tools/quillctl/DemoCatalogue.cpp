/*
 * Generates a made-up movie collection from fixed word tables: person and studio names, titles,
 * synopses, disc specifications and whole movie records. The constructor sizes each person pool
 * and the studio pool once from the number of discs. Movie builds one record: it seeds a
 * CDemoRandom from the movie index and draws everything else from it through Title, Synopsis,
 * StudioName, PersonName and Disc. PersonName and StudioName turn a pool index into a name by
 * arithmetic alone, so the same index always gives the same name and people recur across movies.
 * PutDiscIntoRecord copies a generated disc into the record's disc fields.
 */
#include "DemoCatalogue.h"

#include <algorithm>
#include <cmath>

#include "db/ValueCodes.h"

namespace {

const char *const kFirstNames[] = {
    "James",     "Mary",      "Robert",    "Patricia", "John",      "Jennifer",  "Michael",   "Linda",    "David",
    "Elizabeth", "William",   "Barbara",   "Richard",  "Susan",     "Joseph",    "Jessica",   "Thomas",   "Sarah",
    "Charles",   "Karen",     "Daniel",    "Nancy",    "Matthew",   "Lisa",      "Anthony",   "Betty",    "Mark",
    "Margaret",  "Donald",    "Sandra",    "Steven",   "Ingrid",    "Paul",      "Dorothy",   "Andrew",   "Kimberly",
    "Joshua",    "Emily",     "Kenneth",   "Donna",    "Kevin",     "Michelle",  "Brian",     "Carol",    "George",
    "Amanda",    "Edward",    "Melissa",   "Ronald",   "Deborah",   "Timothy",   "Stephanie", "Marcel",   "Rebecca",
    "Jeffrey",   "Sharon",    "Ryan",      "Laura",    "Jacob",     "Cynthia",   "Gary",      "Kathleen", "Nicholas",
    "Amy",       "Eric",      "Angela",    "Jonathan", "Yuki",      "Stephen",   "Anna",      "Lars",     "Brenda",
    "Justin",    "Pamela",    "Paolo",     "Emma",     "Brandon",   "Nicole",    "Benjamin",  "Helen",    "Samuel",
    "Camille",   "Gregory",   "Katherine", "Frank",    "Christine", "Alexander", "Nadia",     "Raymond",  "Rachel",
    "Patrick",   "Catherine", "Jack",      "Rosa",     "Dennis",    "Janet",     "Jerry",     "Ruth",     "Tomas",
    "Maria",     "Aaron",     "Heather",   "Henry",    "Diane",     "Walter",    "Vivian",    "Hugo",     "Greta",
    "Rafael",    "Mei",
};
const char *const kLastNames[] = {
    "Abbott",     "Ainsley",     "Ashford",   "Bailey",   "Barlow",    "Beckett",   "Bellamy",    "Bishop",
    "Blackwood",  "Bramley",     "Brennan",   "Calloway", "Carver",    "Chandler",  "Conway",     "Crane",
    "Dalton",     "Darrow",      "Delaney",   "Donovan",  "Drummond",  "Ellison",   "Emerson",    "Everett",
    "Farrell",    "Fenwick",     "Fletcher",  "Forsythe", "Gallagher", "Gibbs",     "Graves",     "Hadley",
    "Halloran",   "Harding",     "Hartley",   "Hastings", "Hayward",   "Holloway",  "Hutton",     "Irving",
    "Jarvis",     "Kendrick",    "Kinsella",  "Langley",  "Larkin",    "Lowell",    "Lyndon",     "Mallory",
    "Marsh",      "Mercer",      "Merritt",   "Moreland", "Navarro",   "Norwood",   "Oakley",     "Orton",
    "Pace",       "Palmer",      "Pemberton", "Prescott", "Quinlan",   "Ramsey",    "Reddick",    "Rowland",
    "Sadler",     "Sheridan",    "Sinclair",  "Slater",   "Stanton",   "Sterling",  "Sutton",     "Talbot",
    "Thorne",     "Tolliver",    "Underwood", "Vance",    "Varga",     "Wakefield", "Walsh",      "Warrick",
    "Webber",     "Whitcombe",   "Winslow",   "Wyatt",    "Yardley",   "Yates",     "Zeller",     "Lindqvist",
    "Moreau",     "Castellano",  "Okafor",    "Tanaka",   "Kowalski",  "Novak",     "Rossi",      "Dubois",
    "Fischer",    "Svensson",    "Petrov",    "Haddad",   "Nakamura",  "Alvarez",   "Ferreira",   "O'Connell",
    "McAllister", "Brandt",      "Keller",    "Lindgren", "Vasquez",   "Romano",    "Duval",      "Lachance",
    "Engel",      "Hoffmann",    "Kimura",    "Osei",     "Bakker",    "Jansen",    "Horvath",    "Szabo",
    "Costa",      "Mendes",      "Ortega",    "Quintero", "Aldridge",  "Bannister", "Cartwright", "Dunmore",
    "Easton",     "Fairweather", "Goodwin",   "Ingram",   "Jennings",  "Lockhart",  "Marlowe",    "Penrose",
    "Redmond",    "Stroud",      "Vickers",   "Ashdown",
};
// kNameSpace counts every first and last name pair; PersonName adds a middle initial once an index
// runs past it.
constexpr long kFirstCount = sizeof(kFirstNames) / sizeof(kFirstNames[0]);
constexpr long kLastCount = sizeof(kLastNames) / sizeof(kLastNames[0]);
constexpr long kNameSpace = kFirstCount * kLastCount;

const char *const kAdjectives[] = {
    "Silent",   "Crimson",  "Broken",   "Hidden",   "Last",     "Distant",   "Golden",    "Burning",   "Frozen",
    "Wild",     "Lonely",   "Secret",   "Dark",     "Bright",   "Restless",  "Forgotten", "Savage",    "Gentle",
    "Hollow",   "Iron",     "Silver",   "Velvet",   "Scarlet",  "Bitter",    "Endless",   "Lost",      "Fallen",
    "Quiet",    "Electric", "Northern", "Southern", "Painted",  "Shattered", "Sleeping",  "Wandering", "Invisible",
    "Borrowed", "Stolen",   "Cold",     "Long",     "Narrow",   "Perfect",   "Strange",   "Final",     "Second",
    "Sudden",   "Blue",     "Green",    "Black",    "White",    "Paper",     "Glass",     "Stone",     "Winter",
    "Summer",   "Autumn",   "Empty",    "Crooked",  "Faithful", "Reckless",  "Patient",   "Rising",    "Falling",
    "Howling",  "Brave",    "Careless", "Drifting", "Lucky",    "Midnight",  "Little",
};
const char *const kNouns[] = {
    "Harbour",    "River",      "Mirror",  "Lantern",   "Promise",   "Witness",  "Shadow",    "Garden",    "Highway",
    "Letter",     "Orchard",    "Storm",   "Tide",      "Horizon",   "Bridge",   "Echo",      "Frontier",  "Ghost",
    "Hunter",     "Island",     "Journey", "Kingdom",   "Ladder",    "Machine",  "Mountain",  "Night",     "Ocean",
    "Passenger",  "Queen",      "Road",    "Season",    "Signal",    "Stranger", "Tower",     "Valley",    "Voyage",
    "Wall",       "Window",     "Wolf",    "Compass",   "Carnival",  "Castle",   "Cellar",    "Circus",    "Corridor",
    "Crown",      "Desert",     "Diary",   "Dream",     "Empire",    "Engine",   "Falcon",    "Fever",     "Fire",
    "Forest",     "Fortune",    "Harvest", "Heart",     "Hotel",     "House",    "Key",       "Lake",      "Legacy",
    "Lighthouse", "Line",       "Map",     "Mask",      "Meadow",    "Melody",   "Moon",      "Orchestra", "Painter",
    "Palace",     "Parade",     "Pilgrim", "Prairie",   "Prophet",   "Rain",     "Reckoning", "Rider",     "Sailor",
    "Sky",        "Song",       "Spy",     "Star",      "Station",   "Street",   "Summit",    "Sun",       "Sword",
    "Thief",      "Thunder",    "Train",   "Treasure",  "Tunnel",    "Twilight", "Verdict",   "Waltz",     "Widow",
    "Wind",       "Ambassador", "Archive", "Avalanche", "Badge",     "Bargain",  "Blade",     "Cipher",    "Clockmaker",
    "Comet",      "Courier",    "Curtain", "Dancer",    "Detective", "Doctor",   "Drifter",   "Duchess",   "Eclipse",
    "Exile",      "Gambler",    "Orphan",
};
const char *const kPlaces[] = {
    "Ravenmoor",   "Port Ellery", "Cold Spring",   "Marlow Bay",  "Hollowell",       "Saint Agnes",   "Fairhaven",
    "Blackwater",  "Eastbrook",   "Kestrel Point", "Lisbon",      "Marrakesh",       "Shanghai",      "Cairo",
    "Havana",      "Budapest",    "Trieste",       "Tangier",     "Montana",         "Nevada",        "Alaska",
    "Oklahoma",    "Manhattan",   "Brooklyn",      "Chicago",     "Santa Fe",        "New Orleans",   "Baltimore",
    "Sicily",      "Provence",    "Tuscany",       "Patagonia",   "Siberia",         "Mars",          "Saturn",
    "Alder Creek", "Greyhaven",   "Millbrook",     "North Ferry", "Cape Lorne",      "Dunmore Heath", "Vienna",
    "Calcutta",    "Macau",       "Casablanca",    "Reno",        "Tombstone Flats", "Silver Lake",   "Arden Falls",
    "Brightwater", "Coldharbour", "Dover Sands",   "Elm Hollow",  "Fenmarsh",        "Glenrock",      "Hatchet Ridge",
};
const char *const kVerbs[] = {"Chasing",      "Finding", "Leaving",  "Waiting for", "Remembering", "Crossing",
                              "Dancing with", "Saving",  "Becoming", "Burying",     "Hunting",     "Keeping"};
const char *const kNumbers[] = {"Two", "Three", "Six", "Seven", "Nine", "Twelve", "Forty", "A Thousand"};

const char *const kStudioWords[] = {
    "Silverline",  "Northstar",     "Bluehaven",    "Ironbridge",  "Lantern",     "Meridian",       "Harborlight",
    "Red Kestrel", "Granite",       "Paper Moon",   "Blue Heron",  "Copperfield", "Starling",       "Westgate",
    "Old Mill",    "Lamplight",     "Highland",     "Seaview",     "Half Moon",   "Foxglove",       "Summerhill",
    "Tall Pine",   "Wren",          "Orchard Lane", "Bellweather", "Cobalt",      "Quarry",         "Driftwood",
    "Longbow",     "Marigold",      "Nightjar",     "Oakhurst",    "Greyfield",   "Redwood Hollow", "Sable",
    "Thistle",     "Vantage Point", "Wildflower",   "Amberlight",  "Blackbird",   "Cinder",         "Daybreak",
    "Evergreen",   "Falconer",      "Goldcrest",    "Hearthstone", "Ivory Gate",  "Juniper",        "Kingfisher",
    "Larkspur",    "Moonrise",      "Nimbus",       "Osprey",      "Peregrine",   "Riverside",      "Saltmarsh",
    "Tidewater",   "Upland",        "Vesper",       "Willowbank",
};
const char *const kStudioSuffixes[] = {"Pictures",  "Films",       "Studios",      "Entertainment",
                                       "Releasing", "Productions", "Film Company", "Cinema"};
const char *const kLabelSuffixes[] = {"Home Video", "Classics", "Video Collection"};
// Their product bounds both m_studios and StudioName's modulus, so a studio index never wraps onto
// a studio already named.
constexpr long kStudioWordCount = sizeof(kStudioWords) / sizeof(kStudioWords[0]);
constexpr long kStudioSuffixCount = sizeof(kStudioSuffixes) / sizeof(kStudioSuffixes[0]);

const char *const kCategories[] = {
    "Drama",        "Comedy",      "Thriller", "Action",     "Romance",     "Crime",   "Adventure", "Science Fiction",
    "Horror",       "Mystery",     "Family",   "Fantasy",    "Suspense",    "Western", "War",       "Musical",
    "Animation",    "Documentary", "Classic",  "Film Noir",  "Foreign",     "Cult",    "Biography", "Sports",
    "Martial Arts", "Satire",      "Disaster", "Historical", "Independent", "Silent",  "Music",     "Short Films",
};
constexpr long kCategoryCount = sizeof(kCategories) / sizeof(kCategories[0]);

const char *const kFeatures[] = {
    "Audio commentary by the director",
    "Audio commentary by the cast",
    "Theatrical trailer",
    "Teaser trailer",
    "Deleted scenes",
    "Alternate ending",
    "Making-of documentary",
    "Isolated music score",
    "Cast and crew biographies",
    "Production notes",
    "Storyboard comparisons",
    "Photo gallery",
    "Interactive menus",
    "Scene selection",
    "Outtakes",
    "Screenplay excerpts",
    "TV spots",
    "Behind-the-scenes featurette",
    "Music video",
    "DVD-ROM content",
    "Restoration demonstration",
    "Poster gallery",
};
const char *const kEditions[] = {"Special Edition",      "Collector's Edition", "Widescreen Edition",
                                 "Director's Cut",       "Anniversary Edition", "Archive Edition",
                                 "Signature Collection", "Letterboxed",         "Deluxe Box Set"};

// Foreign-language films: the language and the country it comes from.
const char *const kForeign[][2] = {{"French", "France"},     {"Italian", "Italy"},     {"Japanese", "Japan"},
                                   {"Spanish", "Spain"},     {"German", "Germany"},    {"Korean", "South Korea"},
                                   {"Chinese", "Hong Kong"}, {"Portuguese", "Brazil"}, {"Swedish", "Sweden"}};

const char *const kProtagonists[] = {
    "A retired lighthouse keeper",
    "Two estranged sisters",
    "A young cartographer",
    "A disgraced detective",
    "An ageing jazz pianist",
    "A small-town schoolteacher",
    "A stubborn ship's cook",
    "A travelling circus troupe",
    "A widowed clockmaker",
    "An ambitious junior reporter",
    "A reluctant bank clerk",
    "Three old friends",
    "A runaway heiress",
    "A weary bounty hunter",
    "A brilliant but reckless surgeon",
    "A homesick astronaut",
    "A country doctor",
    "A pair of mismatched con artists",
    "A night-shift taxi driver",
    "A famous chess player",
};
const char *const kActions[] = {"returns home to",      "takes a job in",       "is stranded in",
                                "arrives in",           "goes into hiding in",  "inherits a crumbling house in",
                                "sets out on foot for", "is sent undercover to"};
const char *const kComplications[] = {
    "only to find that nobody there remembers the family name",
    "where a series of anonymous letters starts to unravel the town's oldest secret",
    "just as the worst winter in a century closes every road",
    "and is drawn into a feud that began long before anyone alive was born",
    "where a missing painting links a dozen unlikely suspects",
    "and must choose between a fortune and the truth",
    "where an old debt comes due on the night of the carnival",
    "where the radio picks up a signal that should not exist",
    "and falls in with a band of smugglers who are not what they seem",
    "where a stranger's suitcase changes hands five times in one night",
};
// The two empty entries let a synopsis end without a closing sentence; Synopsis then returns the
// text without a trailing space.
const char *const kClosers[] = {
    "A story of loyalty, second chances and very bad weather.",
    "Tense, funny and unexpectedly tender.",
    "Based on an old sea legend.",
    "Shot on location over a single summer.",
    "Told in three chapters across thirty years.",
    "A slow-burning mystery with a memorable score.",
    "The ending still divides audiences.",
    "",
    "",
};
const char *const kRoleTitles[] = {"Detective", "Dr.", "Mrs.", "Captain", "Sheriff", "Professor", "Agent", "Mr."};
const char *const kMinorRoles[] = {"The Stranger",    "Waitress", "Bartender",   "Man on the Train", "Narrator",
                                   "Radio Announcer", "Landlady", "Night Clerk", "Young Girl",       "Old Fisherman"};

const char *const kNotes[] = {
    "Bought second-hand; the booklet is missing.",
    "Watch the commentary track some time.",
    "Lent to the neighbours twice, came back fine.",
    "Picture is a little soft in the night scenes.",
    "Birthday present.",
    "Replaces the old tape copy.",
    "Keep for the deleted scenes.",
    "Sleeve signed at a festival screening.",
    "Disc two has a small scratch near the centre, plays fine.",
    "The first pressing, with the longer cut.",
};
const char *const kBirthplaces[] = {"Dublin",  "Toronto", "Lyon",      "Melbourne",  "Chicago", "Naples",
                                    "Bristol", "Osaka",   "San Diego", "Gothenburg", "Porto",   "Edinburgh"};

// Gives an array's length as a long at compile time, so the static kSpace table in Title can be
// built from the table sizes.
template <class T, size_t N>
constexpr long CountOf(const T (&)[N])
{
    return static_cast<long>(N);
}

// Grows a pool by one entry per `per` discs on top of `base`, up to `cap`. For 3000 discs: actors
// 3000/3 + 150 = 1150, studios 3000/200 + 24 = 39. Zero discs gives just `base`.
long Scaled(long discs, long per, long base, long cap) { return std::min(cap, discs / per + base); }

} // namespace

// Pool sizes are fixed here; Movie draws indices below them through Skewed. The studio cap equals
// the number of word and suffix pairs, so StudioName gives a distinct name for each index below
// it.
CDemoCatalogue::CDemoCatalogue(long discs)
    : m_discs(discs),
      m_actors(Scaled(discs, 3, 150, 200000)),
      m_directors(Scaled(discs, 12, 40, 60000)),
      m_writers(Scaled(discs, 8, 50, 60000)),
      m_producers(Scaled(discs, 8, 50, 60000)),
      m_composers(Scaled(discs, 30, 30, 20000)),
      m_cinematographers(Scaled(discs, 30, 30, 20000)),
      m_studios(Scaled(discs, 200, 24, kStudioWordCount * kStudioSuffixCount))
{
}

// Each pool walks the space of first and last names in its own order, so a
// pool's popular names differ from another's. Past the space, a middle
// initial keeps names apart.
std::string CDemoCatalogue::PersonName(long index, int pool) const
{
    // One multiplier per pool, so `pool` must be 0 to 6; the calls shown use pools 2 to 6. The
    // product is taken in 64 bits because index % kNameSpace times the largest step does not fit
    // in 32.
    static const long kSteps[] = {7919, 104729, 15485863, 32452843, 49979687, 67867967, 86028121};
    // k is a cell of the first-by-last grid: k % kFirstCount picks the first name and k /
    // kFirstCount the last name, which stays in range because k < kNameSpace.
    const long k =
        static_cast<long>((static_cast<uint64_t>(index % kNameSpace) * kSteps[pool] + pool * 977) % kNameSpace);
    std::string name = kFirstNames[k % kFirstCount];
    // round counts whole passes through the grid: an index one full space in gets " A.", two
    // spaces in " B.", and the letters start over after Z.
    if (const long round = index / kNameSpace; round > 0) {
        name += ' ';
        name += static_cast<char>('A' + (round - 1) % 26);
        name += '.';
    }
    return name + " " + kLastNames[k / kFirstCount];
}

std::string CDemoCatalogue::StudioName(long index) const
{
    // 37 shares no factor with the 480 pairs (60 words times 8 suffixes), so indices 0 to 479 each
    // land on a different pair. Index 1 gives k = 37: word 37, suffix 0.
    const long k = (index * 37) % (kStudioWordCount * kStudioSuffixCount);
    return std::string(kStudioWords[k % kStudioWordCount]) + " " + kStudioSuffixes[k / kStudioWordCount];
}

std::string CDemoCatalogue::Title(CDemoRandom &rng) const
{
    const long first = static_cast<long>(rng.Next() % CountOf(kNouns));
    // second is first moved on by 1 to N-1 places modulo N, so it never equals first and "Noun of
    // the Noun" or "Noun and Noun" never repeats its word.
    const long second = (first + 1 + static_cast<long>(rng.Next() % (CountOf(kNouns) - 1))) % CountOf(kNouns);
    // The shared words are drawn before the pattern, so every title takes the same draws up to
    // this point whichever pattern wins.
    const std::string adj = rng.Pick(kAdjectives), noun = kNouns[first], noun2 = kNouns[second];
    const std::string place = rng.Pick(kPlaces);
    // Must match the length of kSpace and the cases 0 to 13 of the switch below.
    const long kinds = 14;
    long kind = static_cast<long>(rng.Next() % kinds);
    // A pattern with few titles would repeat itself in a big collection
    // (and every repeat becomes "Title (2)"): there the patterns with
    // hundreds of thousands of titles take over.
    static const long kSpace[kinds] = {CountOf(kAdjectives) * CountOf(kNouns),
                                       CountOf(kNouns) * CountOf(kNouns),
                                       CountOf(kAdjectives) * CountOf(kNouns),
                                       CountOf(kPlaces),
                                       CountOf(kNouns) * CountOf(kPlaces),
                                       CountOf(kNouns) * CountOf(kPlaces),
                                       CountOf(kFirstNames) * CountOf(kNouns),
                                       CountOf(kPlaces),
                                       CountOf(kVerbs) * CountOf(kNouns),
                                       CountOf(kNouns) * CountOf(kNouns),
                                       CountOf(kNumbers) * CountOf(kNouns),
                                       1000000,
                                       1000000,
                                       1000000};
    // Each pattern gets about m_discs/14 titles; a pattern with fewer than four times that many
    // distinct titles hands its draw to 11 to 13, which have a million each. With 1000 discs the
    // limit is 1000/14*4 = 284, so pattern 3 (a bare place, 56 titles) becomes 11 + 0 = 11. Kinds
    // 11, 12 and 13 map to 13, 11 and 12, so they stay in that range.
    if (kSpace[kind] < m_discs / kinds * 4)
        kind = 11 + kind % 3;
    switch (kind) {
    case 0: return "The " + adj + " " + noun;
    case 1: return noun + " of the " + noun2;
    case 2: return adj + " " + noun + "s";
    case 3: return place;
    case 4: return "A " + noun + " in " + place;
    case 5: return "The " + noun + " from " + place;
    case 6: return std::string(rng.Pick(kFirstNames)) + "'s " + noun;
    case 7: return "Return to " + place;
    case 8: return std::string(rng.Pick(kVerbs)) + " the " + noun;
    case 9: return noun + " and " + noun2;
    case 10: return std::string(rng.Pick(kNumbers)) + " " + noun + "s";
    case 11: return "The " + adj + " " + noun + " of " + place;
    case 12: return noun + " of the " + adj + " " + noun2;
    default: return std::string(rng.Pick(kFirstNames)) + "'s " + adj + " " + noun;
    }
}

// The place comes from the caller; Movie draws it apart from the title, so a synopsis place need
// not match one in the title.
std::string CDemoCatalogue::Synopsis(CDemoRandom &rng, const std::string &place) const
{
    std::string text = std::string(rng.Pick(kProtagonists)) + " " + rng.Pick(kActions) + " " + place + " " +
                       rng.Pick(kComplications) + ".";
    const std::string closer = rng.Pick(kClosers);
    return closer.empty() ? text : text + " " + closer;
}

// copy 0 is a movie's first disc, higher copies a further disc: only those can be VHS, they always
// get an edition, their DVD release moves on by copy*2 years, and their feature draw allows more
// entries.
DemoDisc CDemoCatalogue::Disc(CDemoRandom &rng, const std::string &title, int year, bool laserdisc, int copy) const
{
    DemoDisc disc;
    ICatalogue::DiscTexts &t = disc.texts;
    const bool vhs = !laserdisc && copy > 0 && year < 2003 && rng.Chance(0.3);
    t.format = laserdisc ? "Laserdisc" : vhs ? "VHS" : "DVD";
    int released;
    // Each medium starts no earlier than its era and is clamped at a last year: a 1975 laserdisc
    // gets 1980 plus up to Range(0, 4), never past 1999.
    if (laserdisc)
        released = std::min(1999L, std::max(year, 1980) + rng.Range(0, 4));
    else if (vhs)
        released = std::min(2004L, std::max(year, 1982) + rng.Range(0, 3));
    else
        released = std::min(2026L, std::max(year, 1997) + rng.Range(0, 3) + copy * 2);
    // Only DVDs of films from 2024 on can get this future release year.
    if (!laserdisc && !vhs && year >= 2024 && rng.Chance(0.2))
        released = 2027; // announced, not out yet
    // Days stop at 28, so the date is valid in every month.
    t.releaseDate = COleDateTime(released, static_cast<int>(rng.Range(1, 12)), static_cast<int>(rng.Range(1, 28)));
    if (copy > 0 || rng.Chance(0.22))
        t.edition = rng.Pick(kEditions);
    if (rng.Chance(0.3))
        t.releaseStudio = std::string(rng.Pick(kStudioWords)) + " " + rng.Pick(kLabelSuffixes);
    // Two or three capitals of the title and a number: short enough for the column.
    std::string prefix;
    // Up to the first three capitals: "The Silent Harbour" gives "TSH", then "-" and a
    // Range(10000, 99999) number; a title with no capitals uses "DQ".
    for (char c : title)
        if (c >= 'A' && c <= 'Z' && prefix.size() < 3)
            prefix += c;
    t.catalogNumber = (prefix.empty() ? std::string("DQ") : prefix) + "-" + std::to_string(rng.Range(10000, 99999));
    if (rng.Chance(0.05))
        t.isbn = "0" + std::to_string(rng.Range(100000000, 999999999));
    // Films before 1954 get only 1.33:1, with no alternate ratio and no anamorphic flag.
    const bool widescreenEra = year >= 1954;
    static const char *const kRatios[] = {"1.85:1", "2.35:1", "1.66:1", "2.40:1", "1.78:1"};
    t.aspectRatio = widescreenEra ? rng.Pick(kRatios) : "1.33:1";
    if (widescreenEra && rng.Chance(0.25))
        t.altAspectRatio = "1.33:1 P&S";
    t.anamorphic = !laserdisc && !vhs && widescreenEra && rng.Chance(0.7);
    t.closedCaption = rng.Chance(0.6);
    t.thx = rng.Chance(0.08);
    // Laserdisc and VHS are region 0; a DVD is region 1 at 0.8, else region 2 at 0.6, else 0, and
    // only region 2 turns the video format to PAL.
    t.regionCode = laserdisc || vhs ? 0 : rng.Chance(0.8) ? 1 : rng.Chance(0.6) ? 2 : 0;
    t.videoFormat = t.regionCode == 2 ? "PAL" : "NTSC";
    const long msrp = laserdisc ? rng.Range(30, 125) : vhs ? rng.Range(10, 25) : rng.Range(15, 40);
    // A draw of 25 becomes 2498 hundredths, which MoneyFromHundredths later turns into 24.98.
    t.msrp = msrp * 100 - 2; // 24.98 and the like
    // VHS has no chapters and gets -1; every disc kind gets a chapter count.
    t.chapterStops = vhs ? -1 : rng.Range(12, 48);
    // Laserdiscs take one to three sides' worth of discs; other media get more than one only when
    // an edition was set.
    t.discCount = static_cast<unsigned char>(laserdisc ? rng.Range(1, 3) : t.edition.empty() ? 1 : rng.Range(1, 2));
    static const char *const kDvdLayouts[] = {"SS-SL", "SS-RDSL", "DS-SL"};
    t.discType = laserdisc ? (rng.Chance(0.7) ? "CLV" : "CAV") : vhs ? "" : rng.Pick(kDvdLayouts);

    static const char *const kModernAudio[] = {"Dolby Digital 5.1", "dts", "Dolby Surround", "Dolby Digital 2.0"};
    // The first audio track is always English: mono for films before 1970, Dolby Surround on every
    // laserdisc of a later film.
    disc.audio.emplace_back("English", year < 1970 ? "Mono" : laserdisc ? "Dolby Surround" : rng.Pick(kModernAudio));
    if (!vhs && rng.Chance(0.45))
        disc.audio.emplace_back(rng.Chance(0.6) ? "French" : "Spanish", rng.Chance(0.5) ? "Dolby Surround" : "Mono");
    if (!laserdisc && !vhs) {
        disc.subtitles.push_back("English");
        if (rng.Chance(0.5))
            disc.subtitles.push_back("Spanish");
        if (rng.Chance(0.3))
            disc.subtitles.push_back("French");
    }
    // A drawn feature already on the disc is skipped, so the list can be shorter than the count
    // drawn.
    const long features = vhs ? 0 : rng.Range(0, copy > 0 ? 7 : 4);
    for (long i = 0; i < features; ++i) {
        const std::string f = rng.Pick(kFeatures);
        if (std::find(disc.features.begin(), disc.features.end(), f) == disc.features.end())
            disc.features.push_back(f);
    }
    return disc;
}

DemoMovie CDemoCatalogue::Movie(long index) const
{
    // The seed is index + 1 times a fixed constant, so index 0 does not multiply to seed 0. Every
    // draw below comes from this one generator in this order, so adding or moving a draw changes
    // every later value of the movie.
    CDemoRandom rng(0x51D3C0FFEEull * (static_cast<uint64_t>(index) + 1));
    DemoMovie movie;
    CMovieFilterInfo &r = movie.record;
    r.m_strTitle = Title(rng);
    // Raising Unit() to 1.7 favours recent years: 0.5 gives about 0.31, times 95 is 29, year 1997;
    // values near 1 reach back to about 1931.
    const int year = 2026 - static_cast<int>(std::pow(rng.Unit(), 1.7) * 95);
    r.m_strYear = std::to_string(year);
    // Two draws summed cluster runtimes round the middle, and one movie in ten gets 35 minutes
    // more.
    r.m_nRuntime = static_cast<int>(80 + rng.Range(0, 35) + rng.Range(0, 35) + (rng.Chance(0.1) ? 35 : 0));
    static const char *const kRatings[] = {"R", "R", "R", "PG-13", "PG-13", "PG", "PG", "G", "not rated", "NC-17"};
    // Films before 1968 are only "not rated" or G.
    r.m_strRating = year < 1968 ? (rng.Chance(0.5) ? "not rated" : "G") : rng.Pick(kRatings);
    r.m_strStudio = StudioName(rng.Skewed(m_studios, 1.8));
    // Films from 1960 on are always in colour; from 1940 to 1959 at 0.4; earlier at 0.05.
    r.m_bColor = year >= 1960 || rng.Chance(year >= 1940 ? 0.4 : 0.05);
    // "Foreign" goes into the categories first, so the category loop's duplicate check keeps a
    // second one out.
    if (rng.Chance(0.14)) {
        const auto &foreign = kForeign[rng.Next() % CountOf(kForeign)];
        r.m_strLanguage = foreign[0];
        r.m_strCountry = foreign[1];
        r.m_Categories.push_back("Foreign");
    } else {
        r.m_strLanguage = "English";
        r.m_strCountry = rng.Chance(0.75) ? "USA" : rng.Chance(0.8) ? "UK" : "Canada";
    }
    // One to three draws; a repeated category is skipped, so a movie can end with fewer.
    const long categories = rng.Range(1, 3);
    for (long i = 0; i < categories; ++i) {
        const std::string c = kCategories[rng.Skewed(kCategoryCount, 1.6)];
        if (std::find(r.m_Categories.begin(), r.m_Categories.end(), c) == r.m_Categories.end())
            r.m_Categories.push_back(c);
    }
    // Each crew role uses its own pool number, so the same index names different people as
    // director, writer or producer.
    r.m_Directors.push_back(PersonName(rng.Skewed(m_directors), 2));
    if (rng.Chance(0.08))
        r.m_Directors.push_back(PersonName(rng.Skewed(m_directors), 2));
    for (long i = rng.Range(1, 2); i > 0; --i)
        r.m_Writers.push_back(PersonName(rng.Skewed(m_writers), 3));
    for (long i = rng.Range(1, 3); i > 0; --i)
        r.m_Producers.push_back(PersonName(rng.Skewed(m_producers), 4));
    r.m_Composers.push_back(PersonName(rng.Skewed(m_composers), 5));
    r.m_Cinematographers.push_back(PersonName(rng.Skewed(m_cinematographers), 6));
    const long castSize = rng.Range(4, 11);
    // A repeated actor is skipped before any role is added, so m_Roles gets exactly one entry per
    // kept actor and stays parallel to m_Actors.
    for (long i = 0; i < castSize; ++i) {
        // Leads come from the well-known end of the pool.
        const std::string actor = ActorName(rng.Skewed(m_actors, i < 2 ? 3.0 : 1.6));
        if (std::find(r.m_Actors.begin(), r.m_Actors.end(), actor) != r.m_Actors.end())
            continue;
        r.m_Actors.push_back(actor);
        // Actors after the two leads get a generic role such as "Bartender" at 0.3.
        if (i >= 2 && rng.Chance(0.3)) {
            r.m_Roles.push_back(rng.Pick(kMinorRoles));
            continue;
        }
        const std::string first = rng.Pick(kFirstNames), last = rng.Pick(kLastNames);
        // Otherwise the role is a full name, a title with a surname, or a first name only.
        switch (rng.Next() % 3) {
        case 0: r.m_Roles.push_back(first + " " + last); break;
        case 1: r.m_Roles.push_back(std::string(rng.Pick(kRoleTitles)) + " " + last); break;
        default: r.m_Roles.push_back(first); break;
        }
    }
    r.m_strSynopsis = Synopsis(rng, rng.Pick(kPlaces));

    // Laserdiscs go only to films up to 1998.
    const bool laserdisc = year <= 1998 && rng.Chance(0.3);
    movie.firstDisc = Disc(rng, r.m_strTitle, year, laserdisc, 0);
    // Only the first disc fills the record's disc fields; a further disc stays in moreDiscs.
    PutDiscIntoRecord(movie.firstDisc, r);
    if (rng.Chance(0.1))
        movie.moreDiscs.push_back(Disc(rng, r.m_strTitle, year, false, 1));
    return movie;
}

std::string CDemoCatalogue::Biography(long actorIndex) const
{
    // Seeded from the actor index alone, with its own base, so an actor's biography does not
    // depend on any movie the actor appears in.
    CDemoRandom rng(0xB10ull + static_cast<uint64_t>(actorIndex));
    return ActorName(actorIndex) + " was born in " + rng.Pick(kBirthplaces) + " in " +
           std::to_string(rng.Range(1925, 1985)) + " and began acting on the stage before a first screen role in " +
           std::string(rng.Pick(kAdjectives)) + " " + rng.Pick(kNouns) + ". Known for quiet, precise performances, " +
           "with a late turn to comedy that surprised critics.";
}

// One note per seed, with no other state used.
std::string CDemoCatalogue::NotesText(uint64_t seed)
{
    CDemoRandom rng(seed);
    return rng.Pick(kNotes);
}

void PutDiscIntoRecord(const DemoDisc &disc, CMovieFilterInfo &r)
{
    // Missing optional texts become empty strings and a missing date the default COleDateTime.
    const ICatalogue::DiscTexts &t = disc.texts;
    r.m_strDVDStudio = t.releaseStudio;
    r.m_strEdition = t.edition;
    r.m_strISBN = t.isbn.value_or("");
    r.m_strAspectRatio = t.aspectRatio.value_or("");
    r.m_strAltAspectRatio = t.altAspectRatio.value_or("");
    // Only the value 1 sets these flags.
    r.m_bAnamorphic = t.anamorphic == 1;
    r.m_bClosedCaptioned = t.closedCaption == 1;
    r.m_bTHX = t.thx == 1;
    r.m_strCatalogNumber = t.catalogNumber.value_or("");
    r.m_nRegionCode = static_cast<uint8_t>(t.regionCode);
    r.m_strVideoFormat = t.videoFormat;
    r.m_dtReleaseDate = t.releaseDate.value_or(COleDateTime());
    r.m_fMSRP = quill::MoneyFromHundredths(t.msrp);
    r.m_nChapterStops = static_cast<int>(t.chapterStops);
    r.m_nDiscCount = t.discCount;
    r.m_strDiscFormat = t.discType; // the record's "format" is the layout ...
    r.m_strDiscType = t.format;     // ... and its "type" the medium
    // Each audio pair splits into two parallel lists; these are appended to, so entries already in
    // the record stay, while subtitles and features below are replaced.
    for (const auto &[language, encoding] : disc.audio) {
        r.m_AudioLanguages.push_back(language);
        r.m_AudioFormats.push_back(encoding);
    }
    r.m_Subtitles = disc.subtitles;
    r.m_Features = disc.features;
}
