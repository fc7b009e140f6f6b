#include "WebAddress.h"

#include <gtest/gtest.h>

TEST(WebAddressTest, OnlyAWholeHttpOrHttpsPrefixInAnyLetterCaseIsAWebScheme)
{
    EXPECT_EQ(WebScheme::Http, WebSchemeOf("http://host"));
    EXPECT_EQ(WebScheme::Http, WebSchemeOf("HtTp://"));
    EXPECT_EQ(WebScheme::Https, WebSchemeOf("https://host/path"));
    EXPECT_EQ(WebScheme::Https, WebSchemeOf("HTTPS://HOST"));
    for (const char* pszOther : {"", "http", "http:/host", "https:host", "httpx://h", "ftp://h", " http://h",
                                 "//host", "host/http://x", "mailto:a@b"})
        EXPECT_EQ(WebScheme::None, WebSchemeOf(pszOther)) << pszOther;
    EXPECT_EQ(WebScheme::None, WebSchemeOf(nullptr));
}

TEST(WebAddressTest, TheRequestKeepsTheQueryAndLeavesTheFragmentWithTheClient)
{
    EXPECT_STREQ("/app/version.txt?lang=en", RequestObject("/app/version.txt", "?lang=en"));
    EXPECT_STREQ("/app/version.txt", RequestObject("/app/version.txt", "#notes"));
    EXPECT_STREQ("/v.txt?a=1", RequestObject("/v.txt", "?a=1#b?c=2"));
    EXPECT_STREQ("/", RequestObject("", ""));
    EXPECT_STREQ("/", RequestObject("", "#top"));
    EXPECT_STREQ("?q", RequestObject("", "?q"));
}

TEST(WebAddressTest, RedirectsAreFollowedExceptDowngradesOtherSchemesAndEndlessChains)
{
    EXPECT_EQ(RedirectVerdict::Follow, JudgeRedirect("http://a/v", "http://b/v", 0));
    EXPECT_EQ(RedirectVerdict::Follow, JudgeRedirect("http://a/v", "HTTPS://a/v", 0));
    EXPECT_EQ(RedirectVerdict::Follow, JudgeRedirect("https://a/v", "https://b/v", 0));
    EXPECT_EQ(RedirectVerdict::Downgrade, JudgeRedirect("https://a/v", "http://a/v", 0));
    EXPECT_EQ(RedirectVerdict::Downgrade, JudgeRedirect("HTTPS://a/v", "Http://a/v", 0));
    EXPECT_EQ(RedirectVerdict::NotWeb, JudgeRedirect("http://a/v", "ftp://a/v", 0));
    EXPECT_EQ(RedirectVerdict::NotWeb, JudgeRedirect("https://a/v", "file:///c:/v", 0));
    EXPECT_EQ(RedirectVerdict::Follow, JudgeRedirect("http://a/v", "http://a/w", kMaxRedirects - 1));
    EXPECT_EQ(RedirectVerdict::TooMany, JudgeRedirect("http://a/v", "http://a/w", kMaxRedirects));
    // A downgrade is named as such however many redirects came before it.
    EXPECT_EQ(RedirectVerdict::Downgrade, JudgeRedirect("https://a/v", "http://a/v", kMaxRedirects));
}

TEST(WebAddressTest, RedirectStatusesAreThoseThatNameATarget)
{
    for (unsigned long nStatus : {301ul, 302ul, 303ul, 307ul, 308ul})
        EXPECT_TRUE(IsRedirectStatus(nStatus)) << nStatus;
    for (unsigned long nStatus : {200ul, 204ul, 300ul, 304ul, 305ul, 306ul, 309ul, 401ul, 404ul})
        EXPECT_FALSE(IsRedirectStatus(nStatus)) << nStatus;
}

TEST(WebAddressTest, ARedirectTargetIsResolvedAgainstTheAnsweredAddressAsRfc3986Says)
{
    const CString strFrom("http://user:pw@host:8080/app/v1/version.txt?lang=en#top");
    const struct
    {
        const char* location;
        const char* resolved;
    } cases[] = {
        {"https://other/x.txt", "https://other/x.txt"},
        {"HTTP://other", "HTTP://other"},
        {"ftp://other/x", "ftp://other/x"},
        {"//mirror/v.txt", "http://mirror/v.txt"},
        {"/moved/v.txt", "http://user:pw@host:8080/moved/v.txt"},
        {"v2.txt", "http://user:pw@host:8080/app/v1/v2.txt"},
        {"?lang=de", "http://user:pw@host:8080/app/v1/version.txt?lang=de"},
        // A fragment alone keeps path and query; an empty reference keeps them too.
        {"#notes", "http://user:pw@host:8080/app/v1/version.txt?lang=en#notes"},
        {"", "http://user:pw@host:8080/app/v1/version.txt?lang=en"},
        // Dot segments are worked out, also in an absolute target, never above the root.
        {"../v2/version.txt", "http://user:pw@host:8080/app/v2/version.txt"},
        {"../../../../etc", "http://user:pw@host:8080/etc"},
        {".", "http://user:pw@host:8080/app/v1/"},
        {"..", "http://user:pw@host:8080/app/"},
        {"http://other/a/./b/../c", "http://other/a/c"},
        // A colon after the first slash belongs to the path; a digit cannot begin a scheme.
        {"sub/b:c", "http://user:pw@host:8080/app/v1/sub/b:c"},
        {"8080:x", "http://user:pw@host:8080/app/v1/8080:x"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.resolved, ResolveRedirect(strFrom, c.location)) << c.location;
    // An address without a path: the folder is the root.
    EXPECT_STREQ("https://host/v.txt", ResolveRedirect("https://host", "v.txt"));
    EXPECT_STREQ("https://host/v.txt", ResolveRedirect("https://host?x", "/v.txt"));
}

TEST(WebAddressTest, OnlyTheSameSchemeHostAndPortAreTheSameOrigin)
{
    const WebOrigin origin{WebScheme::Http, "Host.Example", 0};
    EXPECT_TRUE(SameOrigin(origin, {WebScheme::Http, "host.example", 80}));
    EXPECT_TRUE(SameOrigin({WebScheme::Https, "h", 443}, {WebScheme::Https, "H", 0}));
    EXPECT_FALSE(SameOrigin(origin, {WebScheme::Http, "host.example", 8080}));
    EXPECT_FALSE(SameOrigin(origin, {WebScheme::Https, "host.example", 80}));
    EXPECT_FALSE(SameOrigin({WebScheme::Https, "h", 0}, {WebScheme::Http, "h", 443}));
    EXPECT_FALSE(SameOrigin(origin, {WebScheme::Http, "host.example.", 80}));
    EXPECT_FALSE(SameOrigin(origin, {WebScheme::Http, "other.example", 80}));
    // Only ASCII letters fold: a byte of another code page is compared as it is.
    EXPECT_FALSE(SameOrigin({WebScheme::Http, "\xC4", 0}, {WebScheme::Http, "\xE4", 0}));
    EXPECT_FALSE(SameOrigin({WebScheme::None, "h", 0}, {WebScheme::None, "h", 0}));
}

TEST(WebAddressTest, CredentialsAreDecodedAndNeverHandedOn)
{
    EXPECT_STREQ("p@ss:w/rd", PercentDecoded("p%40ss%3Aw%2frd"));
    EXPECT_STREQ("100%", PercentDecoded("100%"));
    EXPECT_STREQ("%4g%zz%%41%%00", PercentDecoded("%4g%zz%%2541%%00"));
    EXPECT_STREQ("\xE9", PercentDecoded("%E9"));

    EXPECT_STREQ("https://host:8443/app?q=a@b#c@d",
                 WithoutUserInfo("https://user:pw@host:8443/app?q=a@b#c@d"));
    EXPECT_STREQ("http://host/x", WithoutUserInfo("http://us@er:p@ss@host/x"));
    EXPECT_STREQ("http://host/a@b", WithoutUserInfo("http://host/a@b"));
    // A password written with a raw "#" or "?" still goes: the user information ends at the
    // last "@" before the first "/".
    EXPECT_STREQ("http://host/q", WithoutUserInfo("http://user:pa#ss@host/q"));
    EXPECT_STREQ("http://host:81/q?x", WithoutUserInfo("http://user:p?a#s@s@host:81/q?x"));
    EXPECT_STREQ("http://host", WithoutUserInfo("http://user:pa#ss@host"));
    EXPECT_STREQ("mailto:support@quillory.com", WithoutUserInfo("mailto:support@quillory.com"));

    EXPECT_STREQ("http://h/a/v.txt", WithoutFragment("http://h/a/v.txt#x/y?z"));
    EXPECT_STREQ("http://h/a?q", WithoutFragment("http://h/a?q"));
}
