// The software code pages of ask_software (questions.hpp): the first page of
// four-letter codes, three to a line in colour bands, and for "!!!!" the
// second. Whatever is typed becomes the code, upper-cased on the first page
// and as typed on the second, so a board's software need not be listed;
// "????" on the second page asks for a description.

#include "console/answers.hpp"
#include "interview/questions.hpp"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace mirl {

namespace {

// One entry of a code page: the code and two blanks in the bright code
// colour, then the name padded to its width in the dim colour of the same
// hue. Three entries make a row of 80 columns (27 + 26 + 27), and the next
// entry starts the next screen line by itself.
struct SoftwareEntry {
    // Printed as it stands, with no padding, so a code of other than four letters would shift the
    // rest of its row.
    std::string_view code;
    std::string_view name;
    // Must be 8 to 15, since the name's colour is this value less 8.
    int code_colour;
    // 21, 20 and 21 across a row; with the six columns of code and blanks that gives 27, 26 and
    // 27.
    int name_width;
    // Needed where a row ends short of column 80: the last row of the second page holds two
    // entries, 27 + 27 = 54 columns, and the cursor would otherwise stay behind them.
    bool line_end = false;
};

// Naming SoftwareEntry in each element lets std::array deduce its type and length, so a new entry
// needs no count changed. Nothing stores an entry's column: it follows from the order and the
// widths before it, so an entry put in the middle moves the later ones along and their widths have
// to be set again. The last entry is drawn like the others; its meaning comes from the comparison
// in ask_software.
constexpr std::array first_page = {
    SoftwareEntry{"AKCS", "A Killer Conf. Sys.", 12, 21},
    SoftwareEntry{"SILB", "Silver Bullet", 12, 20},
    SoftwareEntry{"UNIB", "UniBoard", 12, 21, true},
    SoftwareEntry{"AUNT", "Auntie", 13, 21},
    SoftwareEntry{"SKYL", "Sky Line", 13, 20},
    SoftwareEntry{"ULTR", "UltraBBS", 13, 21},
    SoftwareEntry{"BBPC", "BBS-PC", 11, 21},
    SoftwareEntry{"SLBB", "SearchLight BBS", 11, 20},
    SoftwareEntry{"VBBS", "Virtual BBS", 11, 21},
    SoftwareEntry{"BPRO", "BBS-Pro", 10, 21},
    SoftwareEntry{"SPIT", "Spitfire BBS", 10, 20},
    SoftwareEntry{"VBLS", "Vision-Blast", 10, 21},
    SoftwareEntry{"CARI", "Carina", 9, 21},
    SoftwareEntry{"SSIT", "Second Sight", 9, 20},
    SoftwareEntry{"VSNX", "Vision-X", 9, 21},
    SoftwareEntry{"CELE", "Celerity", 15, 21},
    SoftwareEntry{"SUPR", "SuperBBS", 15, 20},
    SoftwareEntry{"WAFF", "Waffle", 15, 21},
    SoftwareEntry{"CL64", "Color 64", 12, 21},
    SoftwareEntry{"SYNC", "Synchronet", 12, 20},
    SoftwareEntry{"WILD", "Mustang's Wildcat", 12, 21},
    SoftwareEntry{"CNET", "C-Net", 13, 21},
    SoftwareEntry{"TAGG", "T.A.G. BBS", 13, 20},
    SoftwareEntry{"WWIV", "World War IV", 13, 21},
    SoftwareEntry{"COCO", "Coco", 11, 21},
    SoftwareEntry{"TBBS", "The Bread Board Sys", 11, 20},
    SoftwareEntry{"XCLB", "Excalibur BBS", 11, 21},
    SoftwareEntry{"COLI", "Collie B.B.", 10, 21},
    SoftwareEntry{"TCOM", "Total Communication", 10, 20},
    SoftwareEntry{"XLNK", "X-Link Chat Sys", 10, 21},
    SoftwareEntry{"COLR", "Color-64", 9, 21},
    SoftwareEntry{"TELF", "TeleFinder", 9, 20},
    SoftwareEntry{"XPRS", "Express", 9, 21},
    SoftwareEntry{"RNGD", "Renegade BBS", 15, 21},
    SoftwareEntry{"TLGD", "TeleGard", 15, 20},
    SoftwareEntry{"XZOT", "X-Zot-Iks BBS", 15, 21},
    SoftwareEntry{"ROBO", "Roboboard BBS", 12, 21},
    SoftwareEntry{"TLXH", "Telix/Execut. Host", 12, 20},
    SoftwareEntry{"ANET", "Unknown Amiga BB", 12, 21},
    SoftwareEntry{"ROCT", "Roman Catacombs", 13, 21},
    SoftwareEntry{"TPBS", "Turbo Pascal B.S.", 13, 20},
    SoftwareEntry{"BBSE", "Unknown Atari BB", 13, 21},
    SoftwareEntry{"RTWO", "R2HOST", 11, 21},
    SoftwareEntry{"TRIB", "Tri-BBS", 11, 20},
    SoftwareEntry{"CUST", "Custom Made BB", 11, 21},
    SoftwareEntry{"RYBS", "RyBBS", 10, 21},
    SoftwareEntry{"TRNS", "Trans-Amiga", 10, 20},
    SoftwareEntry{"RYEB", "Rye-BBS", 9, 21},
    SoftwareEntry{"TURB", "TurboBoard", 9, 21},
    SoftwareEntry{"SBBS", "Scotter BBS", 15, 20},
    SoftwareEntry{"UBBS", "UBBS", 15, 20},
    SoftwareEntry{"!!!!", "Next Page of BBS'es", 10, 21},
};

// Laid out by the same rule as the first page: 56 entries make 18 full rows and one of two. The
// list is for reading only; no answer is checked against it, so an entry can be added or dropped
// without touching the code that asks.
constexpr std::array second_page = {
    SoftwareEntry{"DBBS", "dBBS for DOS Network", 12, 21},
    SoftwareEntry{"DIAL", "Diversi-Dial Chat", 12, 20},
    SoftwareEntry{"DIGI", "DigiSystem", 12, 21},
    SoftwareEntry{"DLXB", "DLX (Deluxe) BBS", 13, 21},
    SoftwareEntry{"DSBS", "DBS BBS", 13, 20},
    SoftwareEntry{"ELIT", "Elite", 13, 21},
    SoftwareEntry{"EPIC", "Epi-Center", 14, 21},
    SoftwareEntry{"EXPR", "BBS Express Pro", 14, 20},
    SoftwareEntry{"EZCM", "Ez-Comm", 14, 21},
    SoftwareEntry{"FALK", "Falken", 15, 21},
    SoftwareEntry{"FIDO", "FidoNET Int'l BBS", 15, 20},
    SoftwareEntry{"FRST", "First Class", 15, 21},
    SoftwareEntry{"FORM", "Forum-PC", 11, 21},
    SoftwareEntry{"FREM", "Forem-ST", 11, 20},
    SoftwareEntry{"FSTP", "Fast Plus BBS", 11, 21},
    SoftwareEntry{"GAPC", "GAP Communications", 9, 21},
    SoftwareEntry{"GBBS", "GBBS", 9, 20},
    SoftwareEntry{"GENE", "Genesis", 9, 21},
    SoftwareEntry{"GTBB", "G.T. PowerComm Sys", 10, 21},
    SoftwareEntry{"GTLK", "GTalk Chat Software", 10, 20},
    SoftwareEntry{"HRMS", "Hermes", 10, 21},
    SoftwareEntry{"IBBS", "PC-BBS (Not Pc-Brd)", 12, 21},
    SoftwareEntry{"IMAG", "New Image BBS Soft.", 12, 20},
    SoftwareEntry{"JETB", "JetBBS", 12, 21},
    SoftwareEntry{"KBBS", "KBBS", 13, 21},
    SoftwareEntry{"KEEP", "ST-Keep", 13, 20},
    SoftwareEntry{"LABB", "LA-BBS", 13, 21},
    SoftwareEntry{"LSDB", "L.S.D. BBS", 14, 21},
    SoftwareEntry{"LUIS", "Library User Info", 14, 20},
    SoftwareEntry{"MAGN", "Magnum-OS/2", 14, 21},
    SoftwareEntry{"MAJR", "GalactiComm MajorBBS", 15, 21},
    SoftwareEntry{"MAXI", "Maximus/CBCS", 15, 20},
    SoftwareEntry{"MEPS", "Matchmaker Pen-Pal", 15, 21},
    SoftwareEntry{"MGPE", "MagPie", 11, 21},
    SoftwareEntry{"MICH", "MichTron", 11, 20},
    SoftwareEntry{"MTRO", "MetroBBS", 11, 21},
    SoftwareEntry{"NITE", "NiteLine", 9, 21},
    SoftwareEntry{"NVLP", "Nova-Link Pro", 9, 20},
    SoftwareEntry{"OBLV", "Oblivion II", 9, 21},
    SoftwareEntry{"ONLN", "64 Online", 10, 21},
    SoftwareEntry{"OPUS", "Opus Conservation S", 10, 20},
    SoftwareEntry{"ORAP", "OraComm-Plus", 10, 21},
    SoftwareEntry{"OSIR", "Osiris", 12, 21},
    SoftwareEntry{"PARA", "Paragon", 12, 20},
    SoftwareEntry{"PCBB", "Pc-Board", 12, 21},
    SoftwareEntry{"PHOE", "Phoenix Comm System", 13, 21},
    SoftwareEntry{"PLIN", "ProLine", 13, 20},
    SoftwareEntry{"POWR", "PowerBBS", 13, 21},
    SoftwareEntry{"PROB", "ProBoard", 14, 21},
    SoftwareEntry{"PROT", "ProTerm", 14, 20},
    SoftwareEntry{"PUNT", "Pc-Punternet", 14, 21},
    SoftwareEntry{"PYRO", "Pyroto BBS", 15, 21},
    SoftwareEntry{"QBBS", "Quick BBS", 15, 20},
    SoftwareEntry{"RACC", "Remote Access BBS", 15, 21},
    SoftwareEntry{"RBBS", "RBBS-PC (Remote PC)", 11, 21},
    SoftwareEntry{"????", "Unmenioned BB", 11, 21, true},
};

// Has to match the code shown in the last entry of first_page. It holds no letters, so
// upper-casing the answer cannot change it.
constexpr std::string_view next_page_code = "!!!!";
// Has to match the last entry of second_page, and is compared only with the answer given there.
constexpr std::string_view unlisted_code = "????";

// Draws the entries in table order with no positioning: each starts where the one before left the
// cursor. The foreground is left at the last entry's dim colour, so the caller sets its own before
// it prints a prompt.
void print_page(Console& console, std::span<const SoftwareEntry> page) {
    for (const SoftwareEntry& entry : page) {
        set_colour(console, entry.code_colour);
        // The two blanks belong to the six columns that the row widths count on.
        console.screen.print_text(std::string(entry.code) + "  ", false);
        // In the sixteen text colours the bright one is its dim partner plus 8: code colour 12,
        // bright red, gives 4, red, for the name.
        set_colour(console, entry.code_colour - 8);
        std::string name(entry.name);
        // Pads a short name and cuts a long one, so the columns hold for either. Silver Bullet, 13
        // letters in a width of 20, gets seven blanks, which also keep it apart from the next
        // code.
        name.resize(static_cast<std::size_t>(entry.name_width), ' ');
        console.screen.print_text(name, entry.line_end);
    }
}

// The pointer to member tells the shared ask_description which field of the record takes the note,
// here software_note.
constexpr Description software_description{"Please describe your BBS software on the line below",
                                           "BBS Software:  ", &ApplicationAnswers::software_note};

} // namespace

// Asks once or twice, and each answer is stored in software_code straight away. The second
// overwrites the first, so the next-page code stays in the record only if it is typed again on the
// second page. The description is reached only by way of both pages.
void ask_software(Console& console, ApplicationAnswers& answers) {
    draw_header(console);
    print_coloured(console, {15, "Please choose the BBS software that you are using:"});
    print_empty_line(console);
    print_page(console, first_page);
    // The last entry of the first page has no line end of its own, so this one closes its row; the
    // line end further down makes the empty line above the prompt.
    print_empty_line(console);
    // Without this the prompt would take the dim colour of the last name, 10 - 8 = 2.
    set_colour(console, 15);
    print_empty_line(console);
    // Typing wild stores WILD, the form in which the page lists it.
    answers.software_code = upper_cased(read_text_answer(console, "Four Letter BBS Code:  "));
    // Every other text is final here, even four question marks, which on this page are stored like
    // a code and ask for no description.
    if (answers.software_code != next_page_code) {
        return;
    }
    // Clears the first page away, so the second starts under a fresh title bar.
    draw_header(console);
    print_page(console, second_page);
    // The last entry here ends its own row, so this one line end is enough to leave a line empty.
    print_empty_line(console);
    set_colour(console, 15);
    // Kept as typed: the second page is not upper-cased.
    answers.software_code = read_text_answer(console, "Four Letter BBS Code:  ");
    // The code stays four question marks in the record; the description goes beside it, not in its
    // place.
    if (answers.software_code == unlisted_code) {
        ask_description(console, answers, software_description);
    }
}

} // namespace mirl
