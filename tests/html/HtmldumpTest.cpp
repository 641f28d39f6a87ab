// htmldump prints a page the way this library reads it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

// status stays -1 when popen fails or the child does not exit normally. out holds stdout and
// stderr together, because the command appends 2>&1.
struct DumpRun {
    int status = -1;
    std::string out;
};

// args go to the shell unquoted, so each space-separated word becomes its own argument. An empty
// args string runs htmldump with no arguments at all.
DumpRun Htmldump(const std::string &args)
{
    DumpRun run;
    const std::string command = std::string(HTMLDUMP_PATH) + " " + args + " 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer;
    // Reads 4096-byte chunks until fread returns 0 at end of stream.
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    // pclose gives a wait status, not an exit code. A child killed by a signal is reported as -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

const std::string kPage = std::string(HTML_FIXTURES) + "/alien.html";

TEST(HtmldumpTest, PrintsTheBodyAsSerialised)
{
    DumpRun run = Htmldump(kPage);
    ASSERT_EQ(run.status, 0) << run.out;
    // Position 0 means the output opens with the BODY element itself, that is, with its outer
    // HTML.
    EXPECT_EQ(run.out.find("<BODY bgColor=white>"), 0u);
    EXPECT_NE(run.out.find("<H1><STRONG>Alien</STRONG></H1>"), std::string::npos);
    EXPECT_NE(run.out.find("<B>Released:</B> 1/2/1999"), std::string::npos);
    EXPECT_NE(run.out.find("<HR noShade size=1>"), std::string::npos);
    EXPECT_NE(run.out.find("<TD bgColor=#9BBF9A width=\"100%\">"), std::string::npos);
    EXPECT_NE(run.out.find("<FONT size=2>"), std::string::npos);
    EXPECT_NE(run.out.find("<IMG src=\"../covers/alien.jpg\" alt=\"\">In space&nbsp;no one"), std::string::npos);
    EXPECT_NE(run.out.find("</TABLE>"), std::string::npos);
}

TEST(HtmldumpTest, TextLinksAndImages)
{
    DumpRun text = Htmldump("--text " + kPage);
    ASSERT_EQ(text.status, 0) << text.out;
    // Breaks inside the text come out as CRLF. The final line ends with a plain newline, and the
    // non-breaking space is the UTF-8 pair C2 A0.
    EXPECT_EQ(text.out, "Alien\r\nDirected by Ridley Scott\r\n\r\nReleased: 1/2/1999\r\n\r\n"
                        "In space\xC2\xA0no one can hear you scream.\r\nMore & elsewhere\n");

    // Relative links are resolved against --url. The images run gives --url after the mode flag,
    // so option order does not matter.
    DumpRun links = Htmldump("--url http://us.imdb.com/M/title-exact?Alien --links " + kPage);
    ASSERT_EQ(links.status, 0) << links.out;
    EXPECT_EQ(links.out, "http://us.imdb.com/Name?Scott,+Ridley\nhttp://us.imdb.com/M/Title?0078748\n"
                         "http://www.example.org/x\n");

    DumpRun images = Htmldump("--images --url http://us.imdb.com/M/title-exact?Alien " + kPage);
    ASSERT_EQ(images.status, 0) << images.out;
    EXPECT_EQ(images.out, "http://us.imdb.com/covers/alien.jpg\n");

    // Without an address the file's own address is the base.
    DumpRun local = Htmldump("--images " + kPage);
    EXPECT_EQ(local.out, "file://" + std::string(HTML_FIXTURES).substr(0, std::string(HTML_FIXTURES).rfind('/')) +
                             "/covers/alien.jpg\n");
}

TEST(HtmldumpTest, BadArgumentsAndFilesFail)
{
    DumpRun missing = Htmldump("/nonexistent/page.html");
    // Unreadable paths and directories exit with 1. Usage errors exit with 2: no file, --url
    // without a value, two modes together, an unknown option, or two files.
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("cannot read /nonexistent/page.html"), std::string::npos);
    DumpRun directory = Htmldump(HTML_FIXTURES);
    EXPECT_EQ(directory.status, 1);
    EXPECT_NE(directory.out.find("is a directory"), std::string::npos);
    EXPECT_EQ(Htmldump("").status, 2);
    EXPECT_EQ(Htmldump("--url").status, 2);
    EXPECT_EQ(Htmldump("--text --links " + kPage).status, 2);
    EXPECT_EQ(Htmldump("--bogus " + kPage).status, 2);
    EXPECT_EQ(Htmldump(kPage + " " + kPage).status, 2);
}

} // namespace
