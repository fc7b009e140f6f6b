// Check, Download and the site link with https weblinks and redirects, over real TLS on
// loopback: a test authority made for each test and trusted only in this Wine prefix, a TLS
// front for the names "localhost" (trusted and untrusted issuer) and "otherhost.invalid",
// and a plain server beside it. Also the parts of an address the request must honour:
// credentials are used (decoded) and stay with their origin, the fragment is not sent, and
// the whole check keeps to its time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>
#include <wininet.h>

#include "HttpServer.h"
#include "TlsFront.h"
#include "UpvaneHarness.h"
#include "UrlRecorder.h"
#include "Wait.h"
#include "Window.h"

namespace qs::e2e {
namespace {

const char kUpgrade[] = "Sample App Version 3.2 Build 7";
const char kLatest[] = "Sample App Version 3.1 Build 5";
const char kDocumentPath[] = "/quillory/version.txt";
const char kMovedPath[] = "/moved/version.txt";
// "user:secret" for HTTP's basic scheme.
const char kBasicUserSecret[] = "Basic dXNlcjpzZWNyZXQ=";
const size_t kAnyCount = ~size_t{0};

// What a server answers for kDocumentPath: nothing (404), a document, or a redirect.
struct Answer
{
    int status = 0;                      // 0: not served
    const char* text = "";               // the body of a 200, the Location of a redirect
    const char* authorization = nullptr; // when set: required, else a basic challenge
    unsigned delayMs = 0;                // wait this long before answering

    static Answer None() { return {}; }
    static Answer Document(const char* body) { return {200, body}; }
    static Answer Redirect(int status, const char* location) { return {status, location}; }
};

// EmptyPage: the server's empty page (an unanswered challenge) reads as the latest version
// with nothing available.
enum class Ends { Upgrade, Latest, EmptyPage, ErrorBox };

// In weblinks, locations and addresses: {plain} is the plain server as 127.0.0.1:PORT
// ({plainport} its port alone), {direct} the server behind the TLS front, reached over plain
// http as 127.0.0.1:PORT, {tls}, {untrusted}, {otherhost} the TLS front's ports as localhost:PORT,
// {silent} as localhost:PORT a port that takes the connection and never answers the handshake.
struct HttpsCase
{
    const char* name;
    const char* weblink;
    Answer plain;
    Answer secure;
    Ends ends;
    size_t plainRequests; // requests each server gets (kAnyCount: not counted)
    size_t secureRequests;
    const char* siteAddress = nullptr;     // for an upgrade: what the site link and
    const char* downloadAddress = nullptr; // Download hand to the shell
    const char* wizfile = "version.txt";
    // The system's error a failure reports; 0: the one a bare WinINet open of the same
    // address fails with.
    DWORD error = 0;
    unsigned withinMs = 0; // when set: the check ends within this time of the click
};

void PrintTo(const HttpsCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string Replaced(std::string text, const std::string& mark, const std::string& value)
{
    for (size_t at; (at = text.find(mark)) != std::string::npos;)
        text.replace(at, mark.size(), value);
    return text;
}

// The error a bare WinINet open of `url` fails with in this program (0 when it opens).
DWORD BareOpenError(const std::string& url)
{
    HINTERNET session = InternetOpenA("https_test", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!session)
        return GetLastError();
    HINTERNET file = InternetOpenUrlA(session, url.c_str(), nullptr, 0, INTERNET_FLAG_RELOAD, 0);
    const DWORD error = file ? 0 : GetLastError();
    if (file)
        InternetCloseHandle(file);
    InternetCloseHandle(session);
    return error;
}

class UpvaneHttps : public ::testing::TestWithParam<HttpsCase>
{
protected:
    UpvaneHttps()
        : m_front(m_secure)
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_plain.Listening());
        ASSERT_TRUE(m_secure.Listening());
        ASSERT_TRUE(m_front.Ready()) << m_front.Failure();
        ASSERT_NE(0, m_silent.Port());
    }

    std::string Fill(const std::string& text) const
    {
        std::string filled = Replaced(text, "{plain}", m_plain.Address());
        filled = Replaced(filled, "{plainport}", std::to_string(m_plain.Port()));
        filled = Replaced(filled, "{direct}", m_secure.Address());
        filled = Replaced(filled, "{tls}", "localhost:" + std::to_string(m_front.TrustedPort()));
        filled = Replaced(filled, "{untrusted}", "localhost:" + std::to_string(m_front.UntrustedPort()));
        filled = Replaced(filled, "{silent}", "localhost:" + std::to_string(m_silent.Port()));
        return Replaced(filled, "{otherhost}", "localhost:" + std::to_string(m_front.OtherHostPort()));
    }

    void Serve(HttpServer& server, const Answer& answer)
    {
        // The moved document asks for the same credentials as the answer that points to it.
        HttpReply moved = HttpReply::Ok(kUpgrade);
        if (answer.authorization)
            moved.authorization = answer.authorization;
        server.Serve(kMovedPath, moved);
        if (answer.status == 0)
            return;
        HttpReply reply = answer.status == 200
                              ? HttpReply::Ok(answer.text)
                              : HttpReply::Status("HTTP/1.0 " + std::to_string(answer.status) + " Moved", "");
        if (answer.status != 200)
            reply.headers.push_back("Location: " + Fill(answer.text));
        if (answer.authorization)
            reply.authorization = answer.authorization;
        reply.delayMs = answer.delayMs;
        server.Serve(kDocumentPath, reply);
    }

    std::string Text(int id) const { return m_run.ItemText(id); }
    int Progress() const { return ProgressPos(m_run.Item(kProgress)).value_or(-1); }

    HttpServer m_plain;
    HttpServer m_secure; // what the TLS front passes on to
    TlsFront m_front;
    SilentListener m_silent;
    UpvaneRun m_run;
};

TEST_P(UpvaneHttps, CheckEndsAsTheAddressesAndAnswersSay)
{
    const HttpsCase& c = GetParam();
    Serve(m_plain, c.plain);
    Serve(m_secure, c.secure);
    const std::string weblink = Fill(c.weblink);
    auto values = ExampleValues(weblink);
    values["wizfile"] = c.wizfile;
    m_run.WriteSetFile(values);
    ASSERT_TRUE(m_run.Start());

    const ULONGLONG clicked = GetTickCount64();
    HWND box = m_run.CheckAndWait(60000);
    if (c.withinMs) {
        EXPECT_LT(GetTickCount64() - clicked, c.withinMs);
    }
    if (c.ends == Ends::ErrorBox) {
        ASSERT_NE(nullptr, box);
        DWORD error = c.error;
        if (error == 0) {
            error = BareOpenError(weblink + "/" + c.wizfile);
            EXPECT_NE(0u, error) << "a bare open of the same address succeeded";
        }
        // The system's own text, in the program's box; the check stops where it failed.
        EXPECT_EQ("Upvane", Title(box));
        // The system's own text; where the system has none (Wine's WinINet lacks many), the
        // framework's report naming the error.
        std::string expected = WinInetErrorText(error);
        if (expected.empty())
            expected = "Internet error " + std::to_string(error) + ".";
        EXPECT_EQ(expected, UpvaneRun::MessageBoxText(box)) << "error " << error;
        EXPECT_EQ(10, Progress());
        EXPECT_EQ(kInstalledLine, Text(kVersionText));
        EXPECT_EQ("", Text(kMessageText));
        EXPECT_FALSE(IsEnabled(m_run.Item(kDownload)));
        // OK as the button reports it: under Wine's WoW64 mode a 32-bit box may lay a long
        // text out with a button of no size, which a click message cannot hit.
        HWND ok = Child(box, IDOK);
        ASSERT_TRUE(ok);
        PostCommand(box, IDOK, BN_CLICKED, ok);
        EXPECT_TRUE(WaitForWindowGone(box, 5000));
    } else {
        ASSERT_EQ(nullptr, box) << UpvaneRun::MessageBoxText(box);
        const bool upgrade = c.ends == Ends::Upgrade;
        EXPECT_EQ(50, Progress());
        const char* available = upgrade ? kUpgrade : c.ends == Ends::Latest ? kLatest : "";
        EXPECT_EQ(std::string(kInstalledLine) + "\nAvailable Version:  " + available, Text(kVersionText));
        EXPECT_EQ(upgrade ? kUpgradeMessage : kLatestMessage, Text(kMessageText));
        EXPECT_EQ(upgrade, IsEnabled(m_run.Item(kDownload)));
    }

    if (c.plainRequests != kAnyCount) {
        EXPECT_EQ(c.plainRequests, m_plain.RequestCount());
    }
    if (c.secureRequests != kAnyCount) {
        EXPECT_EQ(c.secureRequests, m_secure.RequestCount());
    }
    // Every request named the document's path, or the one a redirect gave: never a fragment.
    for (const HttpServer* server : {&m_plain, &m_secure})
        for (const HttpRequest& request : server->Requests())
            EXPECT_TRUE(request.path == kDocumentPath || request.path == kMovedPath) << request.path;

    if (c.siteAddress) {
        UrlRecorder recorder;
        QS_ASSERT_RECORDING(recorder);
        ASSERT_TRUE(PostLeftClick(m_run.Item(kSiteLink), 4, 4));
        ASSERT_TRUE(recorder.WaitForAddresses(1, 15000));
        Click(m_run.Item(kDownload));
        ASSERT_TRUE(recorder.WaitForAddresses(2, 15000));
        const auto addresses = recorder.Addresses();
        EXPECT_EQ(Fill(c.siteAddress), addresses[0]);
        EXPECT_EQ(Fill(c.downloadAddress), addresses[1]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpvaneHttps,
    ::testing::Values(
        HttpsCase{"HttpsWebLinkOffersTheUpgrade", "https://{tls}/quillory", Answer::None(),
                  Answer::Document(kUpgrade), Ends::Upgrade, 0, 1, "https://{tls}/quillory",
                  "https://{tls}/quillory/QuilloryUpgrade.exe"},
        HttpsCase{"HttpsInCapitalsIsTheLatest", "HTTPS://{tls}/quillory", Answer::None(),
                  Answer::Document(kLatest), Ends::Latest, 0, 1},
        HttpsCase{"Http301ToHttpsIsFollowed", "{plain}/quillory",
                  Answer::Redirect(301, "https://{tls}/quillory/version.txt"), Answer::Document(kUpgrade),
                  Ends::Upgrade, 1, 1, "http://{plain}/quillory",
                  "http://{plain}/quillory/QuilloryUpgrade.exe"},
        HttpsCase{"Http302ToHttpsIsFollowed", "http://{plain}/quillory",
                  Answer::Redirect(302, "https://{tls}/quillory/version.txt"), Answer::Document(kLatest),
                  Ends::Latest, 1, 1},
        HttpsCase{"HttpsToHttpsWithARelativeTargetIsFollowed", "https://{tls}/quillory", Answer::None(),
                  Answer::Redirect(307, "/moved/version.txt"), Ends::Upgrade, 0, 2},
        HttpsCase{"HttpsToHttpIsRefused", "https://{tls}/quillory", Answer::Document(kUpgrade),
                  Answer::Redirect(302, "http://{plain}/quillory/version.txt"), Ends::ErrorBox, 0, 1, nullptr,
                  nullptr, "version.txt", ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR},
        HttpsCase{"AnAuthorityThePrefixDoesNotTrustIsRefused", "https://{untrusted}/quillory", Answer::None(),
                  Answer::Document(kUpgrade), Ends::ErrorBox, 0, 0},
        HttpsCase{"ACertificateForAnotherHostIsRefused", "https://{otherhost}/quillory", Answer::None(),
                  Answer::Document(kUpgrade), Ends::ErrorBox, 0, 0},
        // Credentials are used, decoded, and never handed on to the shell.
        HttpsCase{"CredentialsAreUsedAndTheFragmentIsNotSent", "http://user:secret@{plain}/quillory",
                  Answer{200, kUpgrade, kBasicUserSecret}, Answer::None(), Ends::Upgrade, kAnyCount, 0,
                  "http://{plain}/quillory", "http://{plain}/quillory/QuilloryUpgrade.exe",
                  "version.txt#notes"},
        HttpsCase{"PercentEscapesInCredentialsAreDecoded", "http://us%65r:s%65cr%65t@{plain}/quillory",
                  Answer{200, kUpgrade, kBasicUserSecret}, Answer::None(), Ends::Upgrade, kAnyCount, 0,
                  "http://{plain}/quillory", "http://{plain}/quillory/QuilloryUpgrade.exe"},
        // Credentials follow a redirect only to the same scheme, host and port; elsewhere the
        // server's challenge goes unanswered.
        HttpsCase{"CredentialsStayOverARedirectToTheSameOrigin", "http://user:secret@{plain}/quillory",
                  Answer{302, "/moved/version.txt", kBasicUserSecret}, Answer::None(), Ends::Upgrade,
                  kAnyCount, 0},
        HttpsCase{"CredentialsAreDroppedForAnotherPort", "http://user:secret@{plain}/quillory",
                  Answer::Redirect(302, "http://{direct}/quillory/version.txt"),
                  Answer{200, kUpgrade, kBasicUserSecret}, Ends::EmptyPage, 1, kAnyCount},
        HttpsCase{"CredentialsAreDroppedForAnotherHostName", "http://user:secret@{plain}/quillory",
                  Answer{302, "http://localhost:{plainport}/moved/version.txt", kBasicUserSecret},
                  Answer::None(), Ends::EmptyPage, kAnyCount, 0},
        HttpsCase{"CredentialsAreDroppedForAnotherScheme",
                  "http://user:secret@localhost:{plainport}/quillory",
                  Answer::Redirect(301, "https://{tls}/quillory/version.txt"),
                  Answer{200, kUpgrade, kBasicUserSecret}, Ends::EmptyPage, 1, kAnyCount},
        // One time budget for the whole check: slow redirects cannot add up beyond it.
        HttpsCase{"SlowRedirectsRunOutTheChecksTime", "http://{plain}/quillory",
                  Answer{302, "/quillory/version.txt", nullptr, 4000}, Answer::None(), Ends::ErrorBox,
                  kAnyCount, 0, nullptr, nullptr, "version.txt", ERROR_INTERNET_TIMEOUT, 35000},
        // Nor can a server that never answers the TLS handshake.
        HttpsCase{"ASilentHandshakeRunsOutTheChecksTime", "https://{silent}/quillory", Answer::None(),
                  Answer::None(), Ends::ErrorBox, 0, 0, nullptr, nullptr, "version.txt",
                  ERROR_INTERNET_TIMEOUT, 35000}),
    [](const ::testing::TestParamInfo<HttpsCase>& info) { return info.param.name; });

} // namespace
} // namespace qs::e2e
