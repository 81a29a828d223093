// The visit form's actions over the patient's procedures of a period: the
// period summary into the description for the referring doctor and the
// physiotherapy procedures attached to and detached from the visit.
#include "fDozodor.h"

#include "QelActions.h"
#include "QelClientDataSet.h"
#include "QelControls.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "SprawdzeniaNFZ.h"
#include "dCyklLeczenia.h"
#include "dHistoria.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "dlgProceduryZaOkres.h"
#include "oVovarevared.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"
#include "support/WorkRunner.h"

#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using namespace qel;

namespace {

TDateTime Day(int y, int m, int d, int h = 0, int mi = 0) { return EncodeDate(y, m, d) + (h * 60 + mi) / 1440.0; }

const TDateTime kNow = Day(2024, 6, 10, 11, 30);

class Environment : public FormEnvironment {
public:
    explicit Environment(std::shared_ptr<TransactionRunner> runner) : runner_(std::move(runner)) {}
    std::optional<std::string> UserRightValue(const std::string& tab, const std::string& right, int) override
    {
        auto i = rights.find(tab + "/" + right);
        if (i == rights.end())
            return {};
        return i->second;
    }
    bool IsSysdba() override { return false; }
    std::string LoadFormMemory() override { return {}; }
    void StoreFormMemory(const std::string&) override {}
    std::shared_ptr<TransactionRunner> Runner() override { return runner_; }
    std::map<std::string, std::string> rights;

private:
    std::shared_ptr<TransactionRunner> runner_;
};

// Visit checks answering the codes set, each described by itself.
class Checks : public SprawdzeniaNFZ {
public:
    std::string codes;
    std::string TestNFZWizyty(TQelFields&, TQelFields&) override { return codes; }
    std::string OpisyBledowNFZ(const std::string& kody, const std::string&, const std::string& separator) override
    {
        std::string t;
        for (const auto& k : SplitString(kody, ";"))
            if (!k.empty())
                t += (t.empty() ? "" : separator) + "Błąd " + k;
        return t;
    }
};

const char* const kOfficeSettings = "[Domyslne]\r\nBezKontroliDaty=T\r\n"
                                    "[ICF]\r\n.b280 - Czucie bólu\r\n.d450 - Chodzenie\r\n"
                                    "[Rehabilitacja]\r\n.Kinezyterapia\r\n.Masaż\r\n";

class VisitForm : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        environment_ = std::make_shared<Environment>(std::make_shared<qel::test::WorkRunner>(db_->Db(), work_));
        environment_->rights["DOZODORY/WIZYTY"] = "NEW";
        previousEnvironment_ = SetFormEnvironment(environment_);
        previousInteraction_ = SetUserInteraction(answers_);
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Lis', 'Ewa')");
        Unit(10, kOfficeSettings);
        Unit(11, "[Domyslne]\r\nBezZakladkiObserwcji=T\r\n");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, NUMER, KASACHORYCH) VALUES "
             "(1, 'Kowalski', 'Jan', '80010112345', 'A100', '07')");
        for (auto [key, mkpm] : {std::pair{701, "89.00"}, std::pair{702, ""}, std::pair{703, "23.11"}})
            Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM) VALUES (?, 'Procedura', ?)",
                 {Variant(key), mkpm[0] ? Variant(std::string(mkpm)) : Variant()});
        variables_.WriteAsString("Domyslne", "KCh", "07");
        dock_ = std::make_unique<QTabWidget>();
    }
    void TearDown() override
    {
        if (form_)
            TqelForm::CloseExternally(form_.data());
        delete form_.data();
        office_.reset();
        SetUserInteraction(previousInteraction_);
        SetFormEnvironment(previousEnvironment_);
        SetDmSystem(nullptr);
    }

    void Unit(std::int64_t key, const std::string& settings)
    {
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (?, 'Poradnia', 'P', ?)",
             {Variant(key), Variant(settings)});
    }

    void MakeOffice(std::int64_t unit = 10, const std::string& group = "L")
    {
        KontekstWizyty k;
        k.Variables = &variables_;
        k.Formats = &formats_;
        k.Nfz = &checks_;
        k.Zegar = [] { return kNow; };
        k.GrupaUzytkownika = group;
        office_ = std::make_unique<TobjPrzychodni>(*system_, k);
        office_->SetState("DOZODORLEKARSKI");
        office_->SetZaklad(unit);
        office_->SetOsoba(5);
        office_->FieldByName("DataPrzyjecia").SetValue(Variant::FromDateTime(DateOf(kNow)));
        office_->FieldByName("OsobaPrzyjmujaca").SetAsInteger(5);
        office_->FieldByName("Dozodor").SetAsInteger(unit);
        auto badanie = std::make_unique<TdmHistoria>(*system_);
        badanie->Historia.QelDataSetCustomState().WriteAsBoolean("STAN", "BADANIE", true);
        office_->UstawBadanie(std::move(badanie));
    }

    // The form docked as the office window docks it.
    TfrmDozodor& Open(Args args = {})
    {
        form_ = UtworzTfrmDozodor().release();
        FormOptions options;
        options.paramObject = office_.get();
        options.dockSite = dock_.get();
        options.args = std::move(args);
        ExecuteFormInstance(form_.data(), options);
        return *form_;
    }

    // A saved visit of today, then made current again through the session.
    std::int64_t SavedVisit()
    {
        office_->UtworzWizyteDozodoru(1, false, 0, 0, false);
        office_->ZapiszPobytDozodoru(false);
        return office_->dmRuchPrzychodni().RuchPrzychodni.FieldByName("ID_NFZ").AsInteger();
    }
    void MakeCurrent()
    {
        office_->ZamknijWszystko(false);
        office_->PacjentDozodoru(1, 0, 0, 0, 0, false);
        form_->UpdateFormState();
    }
    TQelClientDataSet& Visit() { return office_->dmRuchPrzychodni().RuchPrzychodni; }
    bool CanEdit() { return form_->actCanEdit->QelActionActive(); }
    template <class T> T* Child(const char* name) { return form_->findChild<T*>(name); }
    std::vector<std::string> TabTitles(bool visibleOnly)
    {
        std::vector<std::string> t;
        for (int i = 0; i < form_->pcStrony->count(); ++i)
            if (!visibleOnly || form_->pcStrony->isTabVisible(i))
                t.push_back(form_->pcStrony->tabText(i).toStdString());
        return t;
    }

    Checks checks_;
    TQelParamList variables_;
    TQelParamList formats_{"[Display]\r\nDateFormat=dd.mm.yyyy\r\n"};
    std::shared_ptr<Environment> environment_;
    std::shared_ptr<ScriptedInteraction> answers_ = std::make_shared<ScriptedInteraction>();
    std::shared_ptr<UserInteraction> previousInteraction_;
    std::shared_ptr<FormEnvironment> previousEnvironment_;
    std::unique_ptr<TobjPrzychodni> office_;
    std::unique_ptr<QTabWidget> dock_;
    QPointer<TfrmDozodor> form_;
};



class PeriodActions : public VisitForm {
protected:
    void SetUp() override
    {
        VisitForm::SetUp();
        Exec("INSERT INTO PROCEDURY (KLUCZ, TYP, NAZWA, MKPM, AKTYWNA) VALUES (801, 'L', 'Morfologia', '1.1', 'T')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, TYP, NAZWA, MKPM) VALUES (802, 'Z', 'Kinezyterapia', '93.11')");
        MakeOffice();
        id_ = SavedVisit();
        Open();
        MakeCurrent();
    }
    void Historia(std::int64_t klucz, std::int64_t procedura, TDateTime data, const char* uwagi = nullptr)
    {
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, ZAKLAD, PROCEDURA, DATA, UWAGI) VALUES (?, 1, 10, ?, ?, ?)",
             {Variant(klucz), Variant(procedura), Variant::FromDateTime(data),
              uwagi ? Variant(std::string(uwagi)) : Variant()});
    }
    std::string DaneWizyty()
    {
        const Variant v = Value("SELECT DANE FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id_)});
        return v.IsNull() ? std::string() : v.AsString();
    }
    std::int64_t id_ = 0;
};

TEST_F(PeriodActions, AttachingPhysiotherapyReplacesTheListAndDetachingEmptiesIt)
{
    const TDateTime dzien = DateOf(kNow);
    Historia(9001, 802, dzien - 3);
    Historia(9002, 802, dzien - 1);
    Historia(9003, 801, dzien - 2);
    // An earlier list on the visit.
    Visit().Edit();
    office_->dmRuchPrzychodni().RuchPrzychodniMemo.Edit();
    auto& reh = office_->dmRuchPrzychodni().ProceduryFizjoterapii;
    reh.Append();
    reh.FieldByName("Klucz").SetAsInteger(999);
    reh.FieldByName("ICD9").SetAsString("00.00");
    reh.FieldByName("Nazwa").SetAsString("Dawna");
    reh.FieldByName("Ilosc").SetAsInteger(1);
    reh.Post();
    office_->dmRuchPrzychodni().RuchPrzychodniZapisz();
    ASSERT_NE(DaneWizyty().find("Dawna"), std::string::npos);

    // Cancelled: nothing changes.
    qeltest::WhenModal([](QWidget* w) { static_cast<TdlgDialogs*>(w)->btnCancel->click(); });
    EXPECT_FALSE(form_->actDolaczProcReh->Execute());
    EXPECT_NE(DaneWizyty().find("Dawna"), std::string::npos);

    qeltest::WhenModal([](QWidget* w) {
        auto* d = static_cast<TdlgProceduryFizjoterapii*>(w);
        for (int i = 0; i < d->lbGrupy->count(); ++i)
            if (d->lbGrupy->item(i)->text().startsWith("93.11"))
                d->lbGrupy->item(i)->setCheckState(Qt::Checked);
        d->btnOK->click();
    });
    ASSERT_TRUE(form_->actDolaczProcReh->Execute()) << form_->actDolaczProcReh->LastError();
    const std::string dane = DaneWizyty();
    EXPECT_EQ(dane.find("Dawna"), std::string::npos) << dane;
    EXPECT_NE(dane.find("802|93.11|Kinezyterapia|2"), std::string::npos) << dane;
    EXPECT_EQ(dane.find("Morfologia"), std::string::npos) << dane;
    auto& memo = office_->dmRuchPrzychodni().RuchPrzychodniMemo;
    EXPECT_DOUBLE_EQ(memo.FieldByName("RehPoczatek").AsDateTime(), dzien - 3);
    EXPECT_DOUBLE_EQ(memo.FieldByName("RehKoniec").AsDateTime(), dzien - 1);
    EXPECT_EQ(Visit().State(), TDataSetState::dsBrowse) << "the visit is saved";

    form_->UpdateFormState();
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{false, true});
    SetUserInteraction(answers_);
    EXPECT_FALSE(form_->actOdlaczProcReh->Execute());
    EXPECT_NE(DaneWizyty().find("Kinezyterapia"), std::string::npos);
    ASSERT_TRUE(form_->actOdlaczProcReh->Execute()) << form_->actOdlaczProcReh->LastError();
    EXPECT_EQ(answers_->questions.back(), "Czy odłączyć wykaz wykonanych procedur ?");
    EXPECT_EQ(DaneWizyty().find("Kinezyterapia"), std::string::npos);
    EXPECT_TRUE(memo.FieldByName("RehPoczatek").IsNull());
    EXPECT_TRUE(memo.FieldByName("RehKoniec").IsNull());
}

TEST_F(PeriodActions, ThePeriodSummaryIsAddedAsANewLineOfTheDescription)
{
    Historia(9001, 801, Today() - 2, "Hb 14");
    auto& memo = office_->dmRuchPrzychodni().RuchPrzychodniMemo;
    Visit().Edit();
    memo.Edit();
    memo.FieldByName("LK_opis").SetAsString("Opis");
    memo.Post();

    qeltest::WhenModal([](QWidget* w) { static_cast<TdlgDialogs*>(w)->btnCancel->click(); });
    EXPECT_FALSE(form_->actLK_badania->Execute());
    EXPECT_EQ(memo.FieldByName("LK_opis").AsString(), "Opis");

    qeltest::WhenModal([](QWidget* w) { static_cast<TdlgDialogs*>(w)->btnOK->click(); });
    ASSERT_TRUE(form_->actLK_badania->Execute()) << form_->actLK_badania->LastError();
    EXPECT_EQ(memo.FieldByName("LK_opis").AsString(),
              "Opis\r\n" + FormatDateTime("dd.mm.yyyy", Today() - 2) + " : Morfologia\r\nHb 14")
        << "the summary's lines follow the description's, in the memo's line breaks";
    EXPECT_TRUE(memo.State() == TDataSetState::dsEdit) << "written, not saved";
}

} // namespace
