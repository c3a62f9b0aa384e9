#include <gtest/gtest.h>

#include <random>
#include <string>

#include "utility/MX.h"
#include "utility/UrlParser.h"

namespace mx::utility {
namespace {

using host::FromUtf8;
using host::String;

// Check digits worked straight from the published weights, independent of the code under test.
int Mod11(const std::string& digits, const std::vector<int>& weights) {
  int sum = 0;
  for (size_t i = 0; i < weights.size(); ++i) sum += (digits[i] - '0') * weights[i];
  const int r = sum % 11;
  return r < 2 ? 0 : 11 - r;
}

std::string CompleteCPF(std::string body) {
  body += char('0' + Mod11(body, {10, 9, 8, 7, 6, 5, 4, 3, 2}));
  body += char('0' + Mod11(body, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
  return body;
}

std::string CompleteCNPJ(std::string body) {
  body += char('0' + Mod11(body, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
  body += char('0' + Mod11(body, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
  return body;
}

std::string FormatCPF(const std::string& d) {
  return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9);
}

std::string FormatCNPJ(const std::string& d) {
  return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) + "-" + d.substr(12);
}

bool Valid(const std::string& text) { return MX().IsValidCPFOrCNPJ(FromUtf8(text)); }

TEST(CPFAndCNPJ, KnownNumbersFormattedAndBare) {
  EXPECT_TRUE(Valid("529.982.247-25"));
  EXPECT_TRUE(Valid("52998224725"));
  EXPECT_FALSE(Valid("529.982.247-24"));
  EXPECT_FALSE(Valid("52998224724"));
  EXPECT_TRUE(Valid("11.222.333/0001-81"));
  EXPECT_TRUE(Valid("11222333000181"));
  EXPECT_FALSE(Valid("11.222.333/0001-80"));
  // Equal digits that satisfy the sums pass: no list of them is kept.
  EXPECT_TRUE(Valid("111.111.111-11"));
  EXPECT_TRUE(Valid("00000000000000"));
}

TEST(CPFAndCNPJ, RefusesWrongLengthsAndStrayCharacters) {
  EXPECT_FALSE(Valid(""));
  EXPECT_FALSE(Valid("5299822472"));        // 10 digits
  EXPECT_FALSE(Valid("529982247255"));      // 12 digits
  EXPECT_FALSE(Valid("529 982 247 25"));    // blanks are not separators
  EXPECT_FALSE(Valid("529.982.247-2a"));
  EXPECT_TRUE(Valid("5.2.9.9.8.2.2.4.7-2/5"));  // separators anywhere are ignored
}

TEST(CPFAndCNPJ, SeededRandomBodiesAgreeWithTheWeights) {
  std::mt19937 random(20240115);
  std::uniform_int_distribution<int> digit(0, 9);
  for (int round = 0; round < 500; ++round) {
    std::string cpfBody, cnpjBody;
    for (int i = 0; i < 9; ++i) cpfBody += char('0' + digit(random));
    for (int i = 0; i < 12; ++i) cnpjBody += char('0' + digit(random));
    const std::string cpf = CompleteCPF(cpfBody);
    const std::string cnpj = CompleteCNPJ(cnpjBody);
    ASSERT_TRUE(Valid(cpf)) << cpf;
    ASSERT_TRUE(Valid(FormatCPF(cpf))) << cpf;
    ASSERT_TRUE(Valid(cnpj)) << cnpj;
    ASSERT_TRUE(Valid(FormatCNPJ(cnpj))) << cnpj;
    // Any other value in either check digit must fail.
    for (size_t position : {size_t{9}, size_t{10}}) {
      std::string wrong = cpf;
      wrong[position] = char('0' + (wrong[position] - '0' + 1 + round % 9) % 10);
      ASSERT_FALSE(Valid(wrong)) << wrong;
    }
    for (size_t position : {size_t{12}, size_t{13}}) {
      std::string wrong = cnpj;
      wrong[position] = char('0' + (wrong[position] - '0' + 1 + round % 9) % 10);
      ASSERT_FALSE(Valid(FormatCNPJ(wrong))) << wrong;
    }
  }
}

TEST(Email, AcceptAndRefuse) {
  MX mx;
  for (const char* good : {"ana@exemplo.com.br", "joao.silva_1-x@a.b", "josé@correio.pt", "a@b.c"}) {
    EXPECT_TRUE(mx.IsValidEmail(FromUtf8(good))) << good;
  }
  for (const char* bad : {"", "ana@exemplo", "ana.exemplo.com", "ana.@exemplo.com", "ana@.exemplo.com",
                          "ana@exemplo..com", "a@b@c.com", "ana maria@x.com", "ana+tag@x.com", "ana@x.com;"}) {
    EXPECT_FALSE(mx.IsValidEmail(FromUtf8(bad))) << bad;
  }
}

TEST(IPv4, AcceptAndRefuse) {
  MX mx;
  for (const char* good : {"0.0.0.0", "192.168.0.1", "255.255.255.255", "010.001.1.1"}) {
    EXPECT_TRUE(mx.IsValidIP(FromUtf8(good))) << good;
  }
  for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1.2.3.1000", "1..2.3", "1.2.3.", "a.b.c.d",
                          "-1.2.3.4", " 1.2.3.4", "1.2.3.4 ", "1e2.1.1.1"}) {
    EXPECT_FALSE(mx.IsValidIP(FromUtf8(bad))) << bad;
  }
}

TEST(Url, AcceptsWhatAnAddressBarAccepts) {
  MX mx;
  for (const char* good : {
           "http://example.com",
           "HTTP://Example.COM/",
           "https://www.exemplo.com.br/caminho/página?q=1&r=dois#parte",
           "https://user:pa%20ss@host.example:8443/a/b;c=d",
           "http://example.com:0/",
           "http://example.com:65535",
           "http://example.com:/",
           "http://192.168.0.1/index.html",
           "http://[::1]/",
           "http://[2001:db8::8a2e:370:7334]:8080/x",
           "http://[::ffff:192.0.2.1]/",
           "http://café.example/menu",
           "http://example.com./",
           "http://xn--caf-dma.example",
           "http://a-b.c/%7Euser/",
           "ftp://ftp.example.org/pub/file.tar.gz",
           "ftp://anonymous@ftp.example.org",
           "file:///etc/hosts",
           "file://localhost/home/user/a%20b.txt",
           "file:/tmp/x",
           "mailto:ana@exemplo.com.br",
           "mailto:ana@exemplo.com,bob@example.org?subject=Ol%C3%A1&body=x",
       }) {
    EXPECT_TRUE(mx.IsValidURL(FromUtf8(good))) << good;
  }
}

TEST(Url, RefusesTheRest) {
  MX mx;
  for (const char* bad : {
           "", "example.com", "www.example.com/path", "http:example.com", "http:/example.com", "http://",
           "http:///path", "http://:80/", "http://user@/", "gopher://example.com", "javascript:alert(1)",
           "data:text/plain,hi", "ht tp://example.com", "http://exa mple.com", "http://example.com/a b",
           "http://example.com/\t", "http://example.com/%", "http://example.com/%4", "http://example.com/%zz",
           "http://example.com:65536/", "http://example.com:-1/", "http://example.com:8o/",
           "http://exa_mple.com", "http://example..com", "http://.example.com", "http://1.2.3.256/",
           "http://example.123/", "http://[::1/", "http://[1:2:3:4:5:6:7:8:9]/", "http://[1::2::3]/",
           "http://[fe80::1%25eth0]/", "http://example.com\\path", "http://example.com/<tag>",
           "http://example.com/{x}", "http://example.com/#a#b", "file://server/share/x", "mailto:",
           "mailto:ana", "mailto:@exemplo.com", "mailto:ana@", "mailto:ana@exemplo.com,", "1http://x.com",
       }) {
    EXPECT_FALSE(mx.IsValidURL(FromUtf8(bad))) << bad;
  }
  EXPECT_FALSE(mx.IsValidURL(u"http://example.com/\x7F"));
  EXPECT_FALSE(mx.IsValidURL(u"http://example.com/\x85"));
  EXPECT_FALSE(mx.IsValidURL(u"http://example.com/\xD800"));  // lone surrogate
  EXPECT_TRUE(mx.IsValidURL(u"http://example.com/\xD83D\xDE00"));  // a paired one is fine
}

TEST(Url, PartsAreTakenApart) {
  const auto parts = ParseUrl(u"https://ana:x@[::1]:8080/p/q?a=1#frag");
  ASSERT_TRUE(parts.has_value());
  EXPECT_EQ(parts->scheme, u"https");
  EXPECT_EQ(parts->userInfo, u"ana:x");
  EXPECT_EQ(parts->host, u"[::1]");
  EXPECT_EQ(parts->port, 8080);
  EXPECT_EQ(parts->path, u"/p/q");
  EXPECT_EQ(parts->query, u"a=1");
  EXPECT_EQ(parts->fragment, u"frag");
  EXPECT_FALSE(IsIPv6Literal(u"1:2:3:4:5:6:7"));
  EXPECT_TRUE(IsIPv6Literal(u"1:2:3:4:5:6:7:8"));
  EXPECT_TRUE(IsIPv6Literal(u"1:2:3:4:5:6:1.2.3.4"));
  EXPECT_FALSE(IsIPv6Literal(u"1:2:3:4:5:6:7:1.2.3.4"));
  EXPECT_TRUE(IsIPv6Literal(u"::"));
}

TEST(FileName, AcceptAndRefuse) {
  MX mx;
  for (const char* good : {"a.txt", "relatório final (2).docx", ".hidden", "...", "a b", "nome-com_traços"}) {
    EXPECT_TRUE(mx.IsValidFileName(FromUtf8(good))) << good;
  }
  for (const char* bad : {"", ".", "..", "a/b", "a\\b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b",
                          "tab\there"}) {
    EXPECT_FALSE(mx.IsValidFileName(FromUtf8(bad))) << bad;
  }
  EXPECT_FALSE(mx.IsValidFileName(String(u"a\0b", 3)));
}

}  // namespace
}  // namespace mx::utility
