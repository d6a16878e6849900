#include <gtest/gtest.h>

#include <vector>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "support/TempHome.h"
#include "unity/Base64.h"
#include "unity/RSA/CRSA.h"

namespace dialbridge {
namespace {

class CRSATest : public ::testing::Test {
 protected:
  test::TempHome home_;
  CRSA& rsa_ = CRSA::shareInstance();
};

TEST_F(CRSATest, RoundTripsBothWays) {
  for (const std::string& text :
       std::vector<std::string>{"", "123456", "a password with spaces", std::string(245, 'x')}) {
    auto secret = rsa_.encryptByRsa(text, CRSA::kPublicKey);
    ASSERT_TRUE(secret) << text;
    EXPECT_EQ(secret->size(), 344u);  // Base64 of 256 bytes
    EXPECT_EQ(Base64::decodeString(*secret)->size(), 256u);
    EXPECT_EQ(rsa_.decryptByRsa(*secret, CRSA::kPrivateKey), text);

    auto signedText = rsa_.encryptByRsa(text, CRSA::kPrivateKey);
    ASSERT_TRUE(signedText) << text;
    EXPECT_EQ(rsa_.decryptByRsa(*signedText, CRSA::kPublicKey), text);
  }
  // Public encryption is randomised; private encryption is not.
  EXPECT_NE(rsa_.encryptByRsa("same", CRSA::kPublicKey), rsa_.encryptByRsa("same", CRSA::kPublicKey));
  EXPECT_EQ(rsa_.encryptByRsa("same", CRSA::kPrivateKey), rsa_.encryptByRsa("same", CRSA::kPrivateKey));
}

TEST_F(CRSATest, TextBecomesOneBytePerUtf16Unit) {
  // "é" is U+00E9 and survives; "中" is U+4E2D and keeps only 0x2D ("-").
  auto secret = rsa_.encryptByRsa("caf\xc3\xa9 \xe4\xb8\xad", CRSA::kPublicKey);
  ASSERT_TRUE(secret);
  EXPECT_EQ(rsa_.decryptByRsa(*secret, CRSA::kPrivateKey), "caf\xc3\xa9 -");
  // 245 units fit even when each is several UTF-8 bytes.
  std::string wide;
  for (int i = 0; i < 245; ++i) wide += "\xe4\xb8\xad";
  EXPECT_TRUE(rsa_.encryptByRsa(wide, CRSA::kPublicKey));
  EXPECT_FALSE(rsa_.encryptByRsa(wide + "\xe4\xb8\xad", CRSA::kPublicKey));
}

TEST_F(CRSATest, BlockSizeAndLimits) {
  ASSERT_TRUE(rsa_.importRSAKeyWithType(CRSA::kPublicKey));
  EXPECT_EQ(rsa_.getBlockSizeWithRSA_PADDING_TYPE(1), 245);
  EXPECT_EQ(rsa_.getBlockSizeWithRSA_PADDING_TYPE(2), 245);
  EXPECT_EQ(rsa_.getBlockSizeWithRSA_PADDING_TYPE(3), 256);
  ASSERT_TRUE(rsa_.importRSAKeyWithType(CRSA::kPrivateKey));
  EXPECT_EQ(rsa_.getBlockSizeWithRSA_PADDING_TYPE(1), 245);
  // Modulus size minus 10 bytes or more fails with either key.
  for (int type : {CRSA::kPublicKey, CRSA::kPrivateKey}) {
    EXPECT_FALSE(rsa_.encryptByRsa(std::string(246, 'x'), type));
    EXPECT_FALSE(rsa_.encryptByRsa(std::string(1000, 'x'), type));
  }
}

TEST_F(CRSATest, BadCiphertextGivesTheEmptyText) {
  auto other = rsa_.encryptByRsa("x", CRSA::kPublicKey);  // wrong direction for the public key
  for (int type : {CRSA::kPublicKey, CRSA::kPrivateKey}) {
    EXPECT_EQ(rsa_.decryptByRsa("", type), "");
    EXPECT_EQ(rsa_.decryptByRsa("not base64!", type), "");
    EXPECT_EQ(rsa_.decryptByRsa("QUJD", type), "");  // too short
    EXPECT_EQ(rsa_.decryptByRsa(Base64::stringByEncodingData(std::string(256, '\x01')), type), "");
  }
  EXPECT_EQ(rsa_.decryptByRsa(*other, CRSA::kPublicKey), "");
}

TEST_F(CRSATest, MissingOrBrokenKeyGivesNothing) {
  auto dir = home_.path();
  CRSA rsa(dir / "pub.pem", dir / "missing.pem");
  EXPECT_FALSE(rsa.importRSAKeyWithType(CRSA::kPublicKey));
  EXPECT_FALSE(rsa.encryptByRsa("x", CRSA::kPublicKey));
  EXPECT_FALSE(rsa.decryptByRsa("QUJD", CRSA::kPrivateKey));
  EXPECT_EQ(rsa.getBlockSizeWithRSA_PADDING_TYPE(1), 0);
  EXPECT_FALSE(rsa.importRSAKeyWithType(7));

  // A key file that appears or changes is picked up by the next call.
  ASSERT_TRUE(Files::writeAtomically(dir / "pub.pem", *Files::read(Paths::resources() / "public_key.pem")));
  auto secret = rsa.encryptByRsa("abc", CRSA::kPublicKey);
  ASSERT_TRUE(secret);
  EXPECT_EQ(rsa_.decryptByRsa(*secret, CRSA::kPrivateKey), "abc");
  ASSERT_TRUE(Files::writeAtomically(dir / "pub.pem", "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n"));
  EXPECT_FALSE(rsa.encryptByRsa("abc", CRSA::kPublicKey));

  // Explicit files work like the default ones (the gateway side holds the private key).
  CRSA server(Paths::resources() / "public_key.pem", Paths::resources() / "private_key.pem");
  auto booked = server.encryptByRsa("654321", CRSA::kPrivateKey);
  ASSERT_TRUE(booked);
  EXPECT_EQ(rsa_.decryptByRsa(*booked, CRSA::kPublicKey), "654321");
}

}  // namespace
}  // namespace dialbridge
