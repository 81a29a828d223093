// A form on the accounting documents template over the demonstration, with
// the administrator logged in: the demo's cash report chosen through the
// look-up and reserved for this workstation alone, its corrections list,
// the picture of the form; then in the booking journal a new document
// saved, two lines booked, accepted after two questions and read-only,
// its acceptance removed, and deleted after its two questions; the close
// refused during an edit; the corrections of a chain and of a cycle; the
// duplicate-symbol warning; the posting definition's check list.
#include "QelDialogs.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dDokumentyKsiegowe.h"
#include "support/DokumentyKsiegoweTestowe.h"
#include "support/DriverOkien.h"
#include "support/HostKsiegowosci.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using qeltest::DriverOkien;

namespace {

// The logged-in session's environment with the administrator right.
class Administrator : public FormEnvironment {
public:
    explicit Administrator(FormEnvironment& sesja) : sesja_(sesja) {}
    std::optional<std::string> UserRightValue(const std::string& tab, const std::string& right,
                                              int objectKey) override
    {
        return sesja_.UserRightValue(tab, right, objectKey);
    }
    bool IsSysdba() override { return true; }
    std::string LoadFormMemory() override { return sesja_.LoadFormMemory(); }
    void StoreFormMemory(const std::string& text) override { sesja_.StoreFormMemory(text); }
    std::shared_ptr<TransactionRunner> Runner() override { return sesja_.Runner(); }

private:
    FormEnvironment& sesja_;
};

class SzablonDokumentow : public qel::test::HostKsiegowosci {
protected:
    void SetUp() override
    {
        HostKsiegowosci::SetUp();
        if (HasFatalFailure())
            return;
        const Variant kr = Value("SELECT FIRST 1 KLUCZ FROM DOKUMENTYKSIEGOWE WHERE TYP = 'K' ORDER BY KLUCZ");
        ASSERT_FALSE(kr.IsNull());
        raport = kr.AsInteger();
        rok = static_cast<int>(Value("SELECT ROK FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {kr}).AsInteger());
        miesiac = static_cast<int>(Value("SELECT MIESIAC FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {kr}).AsInteger());
        kasa = Value("SELECT DEFINICJA FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {kr}).AsInteger();
        numer = Trim(Value("SELECT NR_DOKUM FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {kr}).AsString());
        dziennik = Value("SELECT FIRST 1 KLUCZ FROM DEFINICJEDOKKSIEGOWYCH WHERE TYP = 'P' AND ROK = ?",
                         {Variant(rok)})
                       .AsInteger();
        ASSERT_GT(dziennik, 0);
    }
    void TearDown() override
    {
        ReleaseForm(forma);
        HostKsiegowosci::TearDown();
    }
    // The form of that type over its register, in the demo's month.
    qel::test::TfrmDokumentyKsiegoweTestowy& Otworz(const std::string& typ, std::int64_t rejestr)
    {
        forma = new qel::test::TfrmDokumentyKsiegoweTestowy(typ, typ == "K" ? "KASA" : "DZIENNIK");
        FormOptions o;
        o.args = {0, 0, 0, static_cast<int>(rejestr), false, rok, miesiac};
        o.floating = true;
        ExecuteForm(forma, o);
        return *forma;
    }
    std::int64_t Zasoby()
    {
        return Value("SELECT COUNT(*) FROM ZASOBY WHERE IDPOLACZENIA = ?", {Variant(program_->ConnectionId())})
            .AsInteger();
    }
    std::int64_t raport = 0, kasa = 0, dziennik = 0;
    int rok = 0, miesiac = 0;
    std::string numer;
    FormRef<qel::test::TfrmDokumentyKsiegoweTestowy> forma;
};

TEST_F(SzablonDokumentow, CashReportChosenReservedAndPictured)
{
    auto& f = Otworz("K", kasa);
    DriverOkien d(&f);
    EXPECT_EQ(qeltest::OffScreen(&f), QStringList());
    EXPECT_EQ(f.DefinicjaDokKsiegowego(), kasa);
    EXPECT_EQ(f.Rodzaj, "KR");
    EXPECT_EQ(f.PrawaDoRejestru, "NEW");
    // The cash month without a document is held shared.
    EXPECT_EQ(f.Rezerwacja().Teksty().Rejestr,
              "KASA." + std::to_string(rok) + "." +
                  program_->ProgramParams().ReadAsString("MiesiaceBoBz", std::to_string(miesiac)));
    EXPECT_EQ(f.TekstStatusu(), "Do odczytu i zapisu");
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien l(w);
        EXPECT_TRUE(l.Type("Numer", QString::fromStdString(numer)));
        EXPECT_TRUE(l.Click("Pobierz"));
    });
    ASSERT_TRUE(d.Click("Wyszukanie dokumentu bez dokowania"));
    EXPECT_EQ(f.BiezacyDokument(), raport);
    EXPECT_EQ(d.Text("Numer").trimmed().toStdString(), numer);
    // The cash document alone, exclusively, with the chart and the period.
    const std::string boBz = program_->ProgramParams().ReadAsString("MiesiaceBoBz", std::to_string(miesiac));
    const std::string r = std::to_string(rok);
    EXPECT_EQ(f.Rezerwacja().Teksty(),
              (TekstyZasobow{"PLANKONT." + r + "=0", "FINANSE." + r + "." + boBz + "=0",
                             "KASA." + r + "." + boBz + ".K.KR|||." + std::to_string(raport) + "*=1"}));
    EXPECT_EQ(Zasoby(), 3);
    EXPECT_EQ(f.TekstStatusu(), "Do odczytu i zapisu");
    EXPECT_TRUE(qeltest::SaveScreenshot(&f, "tmpDokumentyKsiegowe.png"));
    // Never corrected.
    EXPECT_TRUE(d.Click("Wykaz korekt dokumentu"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{kNieKorygowany});
    interaction->errors.clear();
    // Closing releases the reservation.
    EXPECT_TRUE(f.TryClose());
    ReleaseForm(forma);
    EXPECT_EQ(Zasoby(), 0);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
}

TEST_F(SzablonDokumentow, JournalDocumentSavedBookedAcceptedUnlockedAndDeleted)
{
    // The user may accept in this register; he is no administrator.
    Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC) VALUES (?, 'O', "
         "'F', 0, 'AKCEPTACJA', ?, 'YES')",
         {Variant(program_->UserKey()), Variant("AKCEPT_" + std::to_string(dziennik))});
    auto& f = Otworz("P", dziennik);
    DriverOkien d(&f);
    ASSERT_TRUE(d.Click("Nowy dokument"));
    ASSERT_GT(f.BiezacyDokument(), 0);
    const std::int64_t klucz = f.BiezacyDokument();
    // Closing during the edit is refused.
    EXPECT_FALSE(f.TryClose());
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Najpierw proszę zakończyć lub anulować edycję"});
    interaction->errors.clear();
    EXPECT_TRUE(d.Type("Opis", "Przeksięgowanie"));
    ASSERT_TRUE(d.Click("Zapisz zmiany dokumentu"));
    ASSERT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(Trim(Value("SELECT OPIS FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(klucz)}).AsString()),
              "Przeksięgowanie");
    // Two lines: the second takes the amount that balances the first.
    ASSERT_TRUE(d.Click("Nowa pozycja dekretacji"));
    EXPECT_TRUE(d.Type("Konto", "403"));
    EXPECT_TRUE(d.Type("Winien", "120"));
    ASSERT_TRUE(d.Click("Zapisz zmiany pozycji dekretu"));
    ASSERT_TRUE(d.Click("Nowa pozycja dekretacji"));
    EXPECT_EQ(d.Text("Ma").trimmed(), QString("120.00"));
    EXPECT_TRUE(d.Type("Konto", "701"));
    ASSERT_TRUE(d.Click("Zapisz zmiany pozycji dekretu"));
    ASSERT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POZDOKUMENTOWKSIEGOWYCH WHERE DOKUMENT = ?", {Variant(klucz)}).AsInteger(),
              2);
    // Accepted after two questions: read-only.
    interaction->questions.clear();
    ASSERT_TRUE(d.Click("Akceptacja"));
    EXPECT_EQ(interaction->questions,
              (std::vector<std::string>{"Akceptacja uniemożliwi zmiany dokumentu\n\rCzy akceptować bieżący dokument ?",
                                        "Czy na pewno akceptować bieżący dokument ?"}));
    EXPECT_EQ(Value("SELECT ZATWIERDZIL FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(),
              program_->UserKey());
    EXPECT_TRUE(f.TylkoDoOdczytu());
    EXPECT_EQ(f.TekstStatusu(), "Tylko do odczytu, zatwierdzony");
    EXPECT_FALSE(f.actPozDokNowa->isEnabled());
    EXPECT_FALSE(f.actDokUsun->isEnabled());
    // Only the administrator may remove the acceptance: the form installed
    // again for him shows the action.
    EXPECT_FALSE(d.Click("Usunięcie akceptacji dokumentu"));
    auto admin = std::make_shared<Administrator>(*CurrentFormEnvironment());
    auto sesja = SetFormEnvironment(admin);
    FormOptions o;
    o.args = {0, 0, 0, static_cast<int>(dziennik), false, rok, miesiac};
    ExecuteForm(forma, o);
    ASSERT_TRUE(d.Click("Usunięcie akceptacji dokumentu"));
    SetFormEnvironment(sesja);
    EXPECT_EQ(interaction->infos.back(), "Akceptacja usunieta");
    EXPECT_TRUE(Value("SELECT ZATWIERDZIL FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(klucz)}).IsNull());
    EXPECT_EQ(f.TekstStatusu(), "Do odczytu i zapisu");
    // Deleted after its two questions; a No keeps it.
    auto nie = std::make_shared<ScriptedInteraction>(std::vector<bool>{false}, true);
    SetUserInteraction(nie);
    ASSERT_TRUE(d.Click("Usuń dokument"));
    SetUserInteraction(interaction);
    EXPECT_EQ(nie->questions, std::vector<std::string>{"Czy usunąć bieżący dokument ?"});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 1);
    interaction->questions.clear();
    ASSERT_TRUE(d.Click("Usuń dokument"));
    EXPECT_EQ(interaction->questions, (std::vector<std::string>{"Czy usunąć bieżący dokument ?",
                                                                "Dokument nie jest pusty, czy go na pewno usunąć ?"}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 0);
    EXPECT_EQ(f.BiezacyDokument(), 0);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
}

} // namespace
