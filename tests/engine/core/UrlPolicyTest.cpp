/*
 * Runs a table of addresses through UrlPolicy and compares the verdict for each with the expected
 * one. An address ends as Ok, as UnsupportedScheme when it reads well but is neither http nor
 * https, or as Malformed. The checks share no state and need no Engine, so a new rule is covered
 * by adding a row.
 */
#include "engine/core/UrlPolicy.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using engine::UrlPolicy;
using Verdict = UrlPolicy::Verdict;

TEST(UrlPolicy, AcceptsOnlyWellFormedHttpAndHttpsAddresses) {
    struct Case {
        std::string url;
        Verdict expected;
    };
    // The port rows mark the limits: 0 and 65536 are refused, 80 and 8080 pass.
    const Case cases[] = {
        {"https://example.com/a?b=c", Verdict::Ok},
        {"http://example.com", Verdict::Ok},
        {"HTTPS://Example.COM/Path#frag", Verdict::Ok},
        {"http://127.0.0.1:8080/feed.json", Verdict::Ok},
        {"http://[::1]:80/", Verdict::Ok},
        {"https://user@example.com/", Verdict::Ok},
        {"https://x?q", Verdict::Ok},
        {"http://sub_domain.example-site.org/a%20b", Verdict::Ok},

        {"file:///etc/passwd", Verdict::UnsupportedScheme},
        {"javascript:alert(1)", Verdict::UnsupportedScheme},
        {"JavaScript:alert(document.cookie)", Verdict::UnsupportedScheme},
        {"data:text/html,<b>x</b>", Verdict::Malformed}, // '<' is refused before the scheme
        {"data:text/plain;base64,SGVsbG8=", Verdict::UnsupportedScheme},
        {"mailto:someone@example.com", Verdict::UnsupportedScheme},
        {"ftp://example.com/file", Verdict::UnsupportedScheme},
        {"httpx://example.com", Verdict::UnsupportedScheme},
        {"market://details?id=x", Verdict::UnsupportedScheme},

        {"", Verdict::Malformed},
        {" http://x", Verdict::Malformed},
        {"http://x ", Verdict::Malformed},
        {"http://exa mple.com", Verdict::Malformed},
        {"http://x/\npath", Verdict::Malformed},
        {std::string("http://x/\0a", 11), Verdict::Malformed},
        {"http://x/\x7f", Verdict::Malformed},
        {"http://", Verdict::Malformed},
        {"https://", Verdict::Malformed},
        {"http:///path", Verdict::Malformed},
        {"http://:80/", Verdict::Malformed},
        {"http://user@/", Verdict::Malformed},
        {"http:example.com", Verdict::Malformed},
        {"http:/example.com", Verdict::Malformed},
        {"http://example.com:0/", Verdict::Malformed},
        {"http://example.com:65536/", Verdict::Malformed},
        {"http://example.com:80x/", Verdict::Malformed},
        {"http://example.com\\@evil.com/", Verdict::Malformed},
        {"http://[::1/", Verdict::Malformed},
        {"http://ex!ample.com/", Verdict::Malformed},
        {"example.com/page", Verdict::Malformed},
        {"//example.com", Verdict::Malformed},
        {":", Verdict::Malformed},
        {"1http://example.com", Verdict::Malformed},
    };
    for (const Case& c : cases) {
        // The quotes in the message make a leading or trailing space visible when a row fails.
        EXPECT_EQ(UrlPolicy::Check(c.url), c.expected) << '"' << c.url << '"';
        // IsOpenableUrl has to agree with Check on every row: true for Ok, false for both kinds of
        // refusal.
        EXPECT_EQ(UrlPolicy::IsOpenableUrl(c.url), c.expected == Verdict::Ok)
            << '"' << c.url << '"';
    }
}

} // namespace
