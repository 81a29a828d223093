#pragma once
// A client of the online service against the fake, on a clock the test
// moves, with a program log in a file of its own; at the end the log is
// checked for what must never be in it.
#include "QelEncoding.h"
#include "QelProgramLog.h"
#include "TdmTeleClient.h"
#include "support/FakeTeleSerwis.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <unistd.h>

namespace qel::test {

inline constexpr const char* kLoginFirmy = "przychodnia.zdrowie";
inline constexpr const char* kHasloFirmy = "Tajne#Hasło+9/=";

class TeleStanowisko : public ::testing::Test {
protected:
    TeleStanowisko()
        : logFile_((std::filesystem::path(::testing::TempDir()) /
                    ("tele_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log"))
                       .string()),
          log_(logFile_)
    {
        std::filesystem::remove(logFile_);
        fake_.Konto(kLoginFirmy, kHasloFirmy);
        teraz_ = std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    }

    ~TeleStanowisko() override
    {
        klient_.reset();
        log_.LogWrite();
        std::ifstream in(logFile_);
        std::stringstream s;
        s << in.rdbuf();
        const std::string text = s.str();
        EXPECT_EQ(text.find(kHasloFirmy), std::string::npos) << text;
        for (const auto& w : fake_.Wywolania()) {
            EXPECT_EQ(text.find(EncodeBase64(w.Koperta.dump())), std::string::npos) << text;
            if (w.Koperta.contains("kluczsesji")) {
                EXPECT_EQ(text.find(w.Koperta["kluczsesji"].get<std::string>()), std::string::npos) << text;
            }
        }
        std::filesystem::remove(logFile_);
    }

    SrodowiskoTele Srodowisko(const std::string& caFile = {})
    {
        SrodowiskoTele s;
        s.Tls.CaFile = caFile.empty() ? ca_.CaFile() : caFile;
        s.Tls.MaxReplyBytes = 256 * 1024;
        s.Zegar = [this] { return teraz_; };
        s.SymbolOsoby = [this] { return symbol_; };
        s.Log = &log_;
        return s;
    }
    UstawieniaTele Ustawienia(int port = 0) const
    {
        UstawieniaTele u;
        u.Host = "127.0.0.1";
        u.Port = port ? port : fake_.Port();
        return u;
    }
    TdmTeleClient& Klient()
    {
        if (!klient_)
            klient_ = std::make_unique<TdmTeleClient>(Ustawienia(), Srodowisko());
        return *klient_;
    }
    TdmTeleClient& Zalogowany()
    {
        EXPECT_TRUE(Klient().LogowanieFirmy(kLoginFirmy, kHasloFirmy)) << Klient().OstatniBlad();
        return *klient_;
    }
    std::vector<std::string> Funkcje() const
    {
        std::vector<std::string> f;
        for (const auto& w : fake_.Wywolania())
            f.push_back(w.Funkcja);
        return f;
    }

    TestCa ca_;
    FakeTeleSerwis fake_{ca_};
    std::string logFile_;
    ProgramLog log_;
    std::chrono::system_clock::time_point teraz_;
    std::string symbol_;
    std::unique_ptr<TdmTeleClient> klient_;
};

// A golden request of the data folder with "$S" and "$K" put for the session keys.
inline FakeJson Wzorzec(const std::string& file, const std::string& sesja = {}, const std::string& klucz = {})
{
    std::ifstream in(std::string(QEL_PORTAL_DATA) + "/" + file);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"$S", sesja}, {"$K", klucz}})
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from))
            text.replace(at, from.size(), to);
    return FakeJson::parse(text);
}

} // namespace qel::test
