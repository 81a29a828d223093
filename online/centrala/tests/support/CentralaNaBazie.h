/*
 * Gives each test its own embedded database, a system module on it and a fresh log file. A test
 * takes settings from Ustawienia and an environment from Srodowisko, changes what it needs and
 * hands both to Utworz, which makes the link under test. Exec and Wiersze work on the same
 * database in transactions of their own, to plant rows and to read what was written. TearDown ends
 * the link and then searches the log for every text gathered in tajne_.
 */
#pragma once
// A link to the exchange over a throw-away main database: the program log
// goes to a file that a test reads back, the workstation's person is 7, the
// protected settings under a key made for the test.
#include "QelFirebird.h"
#include "QelProgramLog.h"
#include "QelSecret.h"
#include "dCentralaTel.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace qel::test {

// Computes the same 32 bytes at each call, so what Ustawienia protects can be read with the key
// from Srodowisko. The cast wraps: the first bytes are 5, 16 and 27, the last is 31 * 11 + 5 =
// 346, kept as 90.
inline SecretKey KluczTestowy()
{
    std::array<unsigned char, 32> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 11 + 5);
    return SecretKey(bytes);
}

class CentralaNaBazie : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        // The test's name keeps the logs of different tests apart, and the removal below drops
        // lines left by an earlier run.
        plikLogu_ = PrivateTempDir() + "/centrala_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log";
        std::remove(plikLogu_.c_str());
        log_ = std::make_unique<ProgramLog>(plikLogu_);
    }
    void TearDown() override
    {
        // The link goes first so that anything it logs while closing is searched too.
        link_.reset();
        // No secret of the settings and no dialled number in any log line.
        const std::string log = Log();
        for (const std::string& tajne : tajne_)
            EXPECT_EQ(log.find(tajne), std::string::npos) << tajne << " in the log:\n" << log;
    }

    // An empty password stays an empty setting instead of being protected, which gives the case of
    // a missing password. Any other goes to tajne_; dialled numbers the tests must add themselves.
    UstawieniaCentrali Ustawienia(const std::string& dostawca, const std::string& url, const std::string& haslo,
                                  const std::string& ext = "12")
    {
        UstawieniaCentrali u;
        u.Dostawca = dostawca;
        u.Url = url;
        u.HasloZapisane = haslo.empty() ? std::string() : ProtectSecret(haslo, kKolumna, KluczTestowy());
        u.NrWewnetrzny = ext;
        u.Grupa = "REJ";
        if (!haslo.empty())
            tajne_.push_back(haslo);
        return u;
    }
    SrodowiskoCentrali Srodowisko()
    {
        SrodowiskoCentrali s;
        s.Log = [this](const std::string& t) { log_->LogAppend(t); };
        s.Klucz = [] { return KluczTestowy(); };
        s.Uzytkownik = [] { return 7; };
        // A fixed clock, so that results do not depend on when the test runs.
        s.CzasStacji = [] { return EncodeDate(2027, 3, 1) + EncodeTime(10, 0, 0, 0); };
        return s;
    }
    // The new link is built before the old one is destroyed; a test that needs the old one gone
    // first calls link_.reset(). References returned earlier are no longer valid.
    TdmCentralaTel& Utworz(UstawieniaCentrali u, SrodowiskoCentrali s)
    {
        link_ = std::make_unique<TdmCentralaTel>(*system_, std::move(u), std::move(s));
        return *link_;
    }
    std::string Log()
    {
        log_->LogWrite();
        std::ifstream in(plikLogu_);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Commits at once, so the link sees the rows in its own transactions.
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(db_->Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }
    // One text for each row, columns joined by "|" and null written as "-", so a login without a
    // number reads "12|7|grp_login|-|REJ".
    std::vector<std::string> Wiersze(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(db_->Db(), TransactionOptions{TransactionMode::ReadOnly});
        Statement st(t, sql);
        st.SetParams(params);
        ResultSet rs = st.Open();
        std::vector<std::string> out;
        while (rs.Next()) {
            std::string w;
            for (unsigned i = 0; i < rs.Columns().size(); ++i)
                w += (i ? "|" : "") + (rs.Value(i).IsNull() ? std::string("-") : rs.Value(i).AsString());
            out.push_back(w);
        }
        t.Commit();
        return out;
    }
    // The commands written, "extension|person|command|number|group" by key.
    std::vector<std::string> Komendy()
    {
        return Wiersze("SELECT TRIM(TELEFON_WEWNETRZNY), KTO, TRIM(KOMENDA), TELEFON, GRUPA FROM KOM_DO_CENTRALI "
                       "ORDER BY KLUCZ");
    }

    static constexpr const char* kKolumna = "SYSTEMU_DANE.ZMIENNE";
    // The order matters: members are destroyed from the last to the first, so the link goes before
    // the log, the system module and the database it uses.
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    std::string plikLogu_;
    std::unique_ptr<ProgramLog> log_;
    std::unique_ptr<TdmCentralaTel> link_;
    std::vector<std::string> tajne_;
};

} // namespace qel::test
