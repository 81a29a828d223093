/*
 * Builds a temporary database and a system module for each test, registers the system module,
 * session and scripted answers globally, and offers helpers that insert rows and open the modules
 * under test. A test can store documents with Dokument and Linia, call Otworz to bind both modules
 * to one of them, work on its lines through S() and read the outcome with Wartosc or
 * PozycjeRejestru. Rows must be inserted before the modules that read them are opened. TearDown
 * releases the modules before it clears the global registrations.
 */
#pragma once
// The common ground of the sales module's database tests: a main database
// made by the updater's scripts, the accounting documents module of the
// year over a sales (F), a purchase (Z), a register (R) and a prepayment
// (F/ZAL) definition, the sales module bound to it with the year's VAT
// rates, scripted answers and a session that fills the audit columns.
#include "QelDateTime.h"
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "QelText.h"
#include "QelTransactionRunner.h"
#include "QelUserInteraction.h"
#include "RoczneDaneFinansowe.h"
#include "dDokumentyKsiegowe.h"
#include "dSprzedazZakupy.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel::test {

// Some SQL texts, the session's date and the "2026:ProcentyVat" section spell the year out, so
// changing this constant alone would split the data between two years.
inline constexpr int kRokSprzedazy = 2026;
inline constexpr std::int64_t kUzytkownik = 17;

// A fixed user and a fixed time, midnight of 10 March 2026, make the audit values predictable.
class SesjaSprzedazy : public DataSetSession {
public:
    std::int64_t UserKey() override { return kUzytkownik; }
    TDateTime ServerTime() override { return EncodeDate(2026, 3, 10); }
};

// The workstation's transactions of a window's actions in the tests: the
// system module's own, as the program's session runs them.
class TransakcjeSystemu : public TransactionRunner {
public:
    // Keeps a reference only; the system module must outlive this object.
    explicit TransakcjeSystemu(TdmSystem& system) : system_(system) {}
    // These three do nothing because RunTransaction covers the whole course of a transaction. Work
    // has to go through Run; a direct Begin and Commit would open nothing here.
    void Begin() override {}
    void Commit() override {}
    void Rollback() override {}
    void Run(const std::function<void()>& work) override { system_.RunTransaction(work); }
    void Run(const std::function<void()>& work, const std::function<void()>& afterCommit) override
    {
        system_.RunTransaction(work, afterCommit);
    }

private:
    TdmSystem& system_;
};

class BazaSprzedazy : public ::testing::Test {
protected:
    // A derived fixture overrides this to get the old character set. SetUp asks it, not the
    // constructor, where a virtual call would not reach the override.
    virtual bool BazaStarejInstalacji() const { return false; }

    // The values are the keys of the definition rows that SetUp inserts. PlanKontDekretacji writes
    // the 1 of kSprzedaz directly into its SQL.
    enum Definicje { kSprzedaz = 1, kZakup = 2, kRejestr = 3, kZaliczka = 4, kWalutowa = 5, kSprzedazWalutowa = 6 };

    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        if (BazaStarejInstalacji()) {
            // Columns without a character set keeping the DOS 852 bytes, as an old installation's.
            options.charset = "NONE";
            options.defaultCharset = "NONE";
        }
        // Each step needs the one before: the system module works on this database's connection
        // and is then registered as the global one.
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        SetDmSystem(system_.get());
        SetDataSetSession(std::make_shared<SesjaSprzedazy>());
        odpowiedzi_ = std::make_shared<ScriptedInteraction>();
        // The earlier interaction is kept so that TearDown can put it back; otherwise the scripted
        // answers would stay in force after the test.
        poprzednie_ = SetUserInteraction(odpowiedzi_);
        // Rates are filed under a section that starts with the year, so "A" is 23 for 2026 only. A
        // test with documents of another VAT year has to write that year's section too.
        parametry_.WriteAsString("2026:ProcentyVat", "A", "23");
        parametry_.WriteAsString("2026:ProcentyVat", "B", "8");
        parametry_.WriteAsString("TypyPlatnosci", "G", "Gotówka");
        parametry_.WriteAsString("VatDlaUrzedu", "FP", "Sprzedaż");
        roczne_ = std::make_unique<TRoczneDaneFinansowe>(*system_, 0, kRokSprzedazy, nullptr);
        // Sales, prepayment and currency sales share the type "F" and differ in RODZAJ, the
        // sub-kind and the currency mark.
        Definicja(kSprzedaz, "F", "FV", "", "");
        Definicja(kZakup, "Z", "FZ", "", "");
        Definicja(kRejestr, "R", "RS", "SSS", "");
        Definicja(kZaliczka, "F", "FZL", "ZAL", "");
        Definicja(kWalutowa, "Z", "FZW", "", "T");
        Definicja(kSprzedazWalutowa, "F", "FVW", "", "T");
    }
    void TearDown() override
    {
        // Reverse order of creation: the sales module holds a pointer to the accounting module,
        // which in turn was given the yearly data.
        sprzedaz_.reset();
        modul_.reset();
        roczne_.reset();
        SetUserInteraction(poprzednie_);
        SetDataSetSession(nullptr);
        SetDmSystem(nullptr);
    }

    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        // Each statement is committed in a transaction of its own, so the modules, which read in
        // other transactions, can see the row.
        Transaction t(db_->Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }
    Variant Wartosc(const std::string& sql, const std::vector<Variant>& params = {})
    {
        // Reads through a fresh dataset, so the result is what the database holds and not what a
        // module has loaded or changed in memory.
        TQelClientDataSet q;
        q.SetProvider(&system_->GeneralProvider());
        return FirstValue(q, sql, params);
    }
    // The chart of the posting tests (100 cash, 201 with a firm level, 222
    // VAT, 731 sales), the firm 5 of group "S", and the posting lines of
    // definition 1: the firm's gross on the debit side, net and VAT on the
    // credit side, then the extra lines given ("Kwota=..." data of each).
    struct LiniaDekretu {
        // The path of account component keys, each padded to six digits between semicolons:
        // ";000011;000012;" is component 11 and its child 12.
        const char* Klucze;
        const char* TypDotyczy;
        const char* Strona;
        // Given without the "[Dekretacja]" heading, which the insert puts in front; entries are
        // separated by line breaks.
        const char* Dane;
    };
    void PlanKontDekretacji(const std::vector<LiniaDekretu>& dodatkowe = {})
    {
        // Each text is a value list in the column order of the insert, with the year added at the
        // end. The sixth value is the parent's key, so 12 lies under 11 and 11 under the plan 1.
        for (const char* w : {"1, 'P', 'S', '', 'Plan', NULL, NULL, NULL", "10, 'K', 'S', '100', 'Kasa', 1, 'A', NULL",
                              "11, 'K', 'S', '201', 'Rozrachunki', 1, 'A', NULL",
                              "12, 'K', 'K', '', 'Odbiorcy', 11, NULL, NULL",
                              "30, 'K', 'S', '222', 'VAT należny', 1, 'P', NULL",
                              "23, 'K', 'S', '731', 'Sprzedaż', 1, 'P', NULL"})
            Exec(std::string("INSERT INTO SKLADNIKIKONT (KLUCZ, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS, "
                             "DOTYCZY, ROK) VALUES (") +
                 w + ", 2026)");
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, GRUPA) VALUES (5, 'Przychodnia Rejonowa', 'S')");
        // "W" is the debit side and "M" the credit side. With 100 net and 23 VAT, the gross of 123
        // stands against 100 + 23, so these three lines balance by themselves. "GrupyFirm=S"
        // matches the group of the firm inserted above.
        std::vector<LiniaDekretu> linie{{";000011;000012;", "K", "W", "Kwota=B_\nGrupyFirm=S"},
                                        {";000023;", "", "M", "Kwota=N_"},
                                        {";000030;", "", "M", "Kwota=V_"}};
        // Extra lines go after the three basic ones, so they get the keys and LP from 4 on.
        linie.insert(linie.end(), dodatkowe.begin(), dodatkowe.end());
        // Braced lists are evaluated from left to right, so ++lp takes effect before the second
        // use and the key equals LP.
        int lp = 0;
        for (const LiniaDekretu& l : linie)
            Exec("INSERT INTO POZDEFINICJIDOKKSIEGOWYCH (KLUCZ, DEFINICJA, ROK, LP, IDENT, OPERACJA, KLUCZE, "
                 "TYPDOTYCZY, STRONA, DANE) VALUES (?, 1, 2026, ?, 'A', 'Ksg', ?, ?, ?, ?)",
                 {Variant(++lp), Variant(lp), Variant(std::string(l.Klucze)), Variant(std::string(l.TypDotyczy)),
                  Variant(std::string(l.Strona)), Variant(std::string("[Dekretacja]\n") + l.Dane)});
    }
    // An empty sub-kind or currency is stored as NULL. With waluta "T" the DANE column becomes a
    // "[Waluta]" section holding "Waluta=T".
    void Definicja(int klucz, const std::string& typ, const std::string& rodzaj, const std::string& podRodzaj,
                   const std::string& waluta)
    {
        Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA, DANE) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)",
             {Variant(klucz), Variant(kRokSprzedazy), Variant(typ), Variant(rodzaj),
              podRodzaj.empty() ? Variant() : Variant(podRodzaj), Variant("Rejestr " + rodzaj),
              waluta.empty() ? Variant() : Variant("[Waluta]\nWaluta=" + waluta)});
    }
    // A stored document of a definition in March.
    void Dokument(int klucz, int definicja, const std::string& typ, const std::string& numer,
                  const std::string& dane = {}, int oryginal = 0)
    {
        // All five dates are this day, the same as the session's time and the module's Today.
        const TDateTime d = EncodeDate(kRokSprzedazy, 3, 10);
        // The definition must exist already, as TYP_DOKUM is read from it. The number is
        // right-aligned to 15 characters, so "12" gets 13 spaces in front; numer may not be longer
        // than 15. An oryginal of 0 leaves VATORYGKLUCZ NULL.
        Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, VATROK, VATMIESIAC, TYP, TYP_DOKUM, "
             "NR_DOKUM, DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, DANE, VATORYGKLUCZ, VATTYP) "
             "VALUES (?, ?, ?, 3, ?, 3, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'P')",
             {Variant(klucz), Variant(definicja), Variant(kRokSprzedazy), Variant(kRokSprzedazy), Variant(typ),
              Variant(Wartosc("SELECT RODZAJ FROM DEFINICJEDOKKSIEGOWYCH WHERE KLUCZ = ?", {Variant(definicja)})),
              Variant(std::string(15 - numer.size(), ' ') + numer), Variant::FromDateTime(d), Variant::FromDateTime(d),
              Variant::FromDateTime(d), Variant::FromDateTime(d), Variant::FromDateTime(d),
              dane.empty() ? Variant() : Variant(dane), oryginal ? Variant(oryginal) : Variant()});
    }
    // A stored line.
    void Linia(int dokument, int lp, double netto, double vat, double brutto, int lpOryginalu = 0,
               const std::string& reszta = {}, const std::vector<Variant>& wartosci = {})
    {
        // reszta continues the column list and so starts with a comma: ", X, Y" needs exactly two
        // entries in wartosci, for which ", ?, ?" is added.
        std::vector<Variant> p{Variant(dokument), Variant(lp), Variant(netto), Variant(vat), Variant(brutto),
                               lpOryginalu ? Variant(lpOryginalu) : Variant()};
        // Parameters are bound by position, so the extra values have to follow the six fixed ones.
        p.insert(p.end(), wartosci.begin(), wartosci.end());
        std::string znaki;
        for (std::size_t i = 0; i < wartosci.size(); ++i)
            znaki += ", ?";
        Exec("INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, ROK, MIESIAC, NETTO, VAT, BRUTTO, LPORYGINALU" + reszta +
                 ") VALUES (?, ?, 2026, 3, ?, ?, ?, ?" + znaki + ")",
             p);
    }
    // The accounting module of March on the definition with the document of
    // that key current, and the sales module bound to it.
    TdmSprzedazZakupy& Otworz(int definicja, std::int64_t dokument)
    {
        KontekstDokumentowKsiegowych k;
        k.DateFormat = "dd.mm.yyyy";
        k.Today = [] { return EncodeDate(kRokSprzedazy, 3, 10); };
        k.Parametry = &parametry_;
        // On a second call the old sales module must go before the accounting module it points to
        // is replaced. References returned by an earlier call are then no longer valid.
        sprzedaz_.reset();
        modul_ = std::make_unique<TdmDokumentyKsiegowe>(*system_, k);
        modul_->UstawObiektyModulu(definicja, roczne_.get());
        modul_->SetMiesiac(3);
        modul_->SetKluczDokumentu(dokument);
        KontekstSprzedazy s;
        s.Parametry = &parametry_;
        s.DateFormat = "dd.mm.yyyy";
        sprzedaz_ = std::make_unique<TdmSprzedazZakupy>(*system_, s);
        // The binding comes before the lines are opened, so the sales module already has its
        // accounting module when it reads them.
        sprzedaz_->SetdmDokumentyKsiegowe(modul_.get());
        sprzedaz_->SpecyfikacjaFakturyOtworz(dokument, false);
        return *sprzedaz_;
    }
    // Needs an earlier Otworz; until then sprzedaz_ is empty.
    TQelClientDataSet& S() { return sprzedaz_->SpecyfikacjaFaktury; }
    // The document's VAT register items by LP: rate|net|VAT.
    std::vector<std::string> PozycjeRejestru(int dokument)
    {
        TQelClientDataSet q;
        q.SetProvider(&system_->GeneralProvider());
        q.QuickExecSQL("SELECT P.TYPVAT, P.NETTO, P.VAT FROM PozycjeRejestruVAT P JOIN RejestryVAT R ON R.KLUCZ = "
                       "P.REJESTR WHERE R.DOKUMENT = ? ORDER BY P.LP",
                       {}, {Variant(dokument)});
        std::vector<std::string> out;
        // The amounts are turned into text from decimals, so comparisons do not depend on binary
        // rounding. A document without register items gives an empty vector.
        for (q.First(); !q.Eof(); q.Next())
            out.push_back(Trim(q.Fields(0).AsString()) + "|" + FieldDecimal(q, "NETTO").ToString() + "|" +
                          FieldDecimal(q, "VAT").ToString());
        return out;
    }

    // Members are destroyed in reverse order of declaration, so the database outlives the system
    // module, and parametry_ outlives the modules that were given its address.
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    std::shared_ptr<ScriptedInteraction> odpowiedzi_;
    std::shared_ptr<UserInteraction> poprzednie_;
    TQelParamList parametry_;
    std::unique_ptr<TRoczneDaneFinansowe> roczne_;
    std::unique_ptr<TdmDokumentyKsiegowe> modul_;
    std::unique_ptr<TdmSprzedazZakupy> sprzedaz_;
};

} // namespace qel::test
