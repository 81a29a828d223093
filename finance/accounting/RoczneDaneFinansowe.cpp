/*
 * Gathers what the accounting work of one entity and year draws on: a few yearly parameters, the
 * chart of accounts and the expression module. The constructor reads the parameters, builds the
 * chart and then the module, which gets a pointer back to this object; the destructor takes the
 * module down before the chart. The cost-circle methods turn the stored templates, or else the
 * chart itself, into SQL text for the caller's own query, while the VAT register list is read from
 * the database at once.
 */
#include "RoczneDaneFinansowe.h"

#include "dWyrazenia.h"

#include "QelClientDataSet.h"
#include "QelCodePages.h"
#include "QelFieldValues.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelSalda.h"
#include "QelText.h"
#include "dSystem.h"

namespace qel {

namespace {

Decimal LiczbaDokladna(const TQelParamList& p, const std::string& sekcja, const char* klucz)
{
    // Text that Decimal::Parse cannot read counts as zero, so no failure reaches the caller.
    return Decimal::Parse(Trim(p.ReadAsString(sekcja, klucz))).value_or(Decimal());
}

} // namespace

TRoczneDaneFinansowe::TRoczneDaneFinansowe(TdmSystem& system, std::int64_t APodmiot, int ARok, TQelProgram* Program)
    : system_(system), program_(Program ? Program : TQelProgram::Current()), podmiot_(APodmiot), rok_(ARok)
{
    WczytajParametryRoczne();
    planKont_ = std::make_unique<TPlanKont>(system_, podmiot_, rok_, program_ ? &program_->ProgramParams() : nullptr);
    auto wyrazenia = std::make_unique<TdmWyrazenia>(system_, program_ ? &program_->ProgramParams() : nullptr);
    // The module receives this object while it is still being constructed; the parameters and the
    // chart are already in place by then.
    wyrazenia->SetRoczneDaneFinansowe(this);
    wyrazenia_ = std::move(wyrazenia);
}

TdmWyrazenia* TRoczneDaneFinansowe::Wyrazenia() const { return dynamic_cast<TdmWyrazenia*>(wyrazenia_.get()); }

TRoczneDaneFinansowe::~TRoczneDaneFinansowe()
{
    // The picker is released first, while the chart and the module still exist.
    if (skWyborKonta && ZwolnijWyborKonta)
        ZwolnijWyborKonta(skWyborKonta);
    skWyborKonta = nullptr;
    // The caches are emptied through the module, which goes before the
    // chart it describes accounts with.
    if (wyrazenia_)
        wyrazenia_->WyczyscWszystkieWykazy();
    wyrazenia_.reset();
    planKont_.reset();
}

void TRoczneDaneFinansowe::WczytajParametryRoczne()
{
    // Resetting first means a parameter removed since the last read falls back to zero or empty
    // instead of keeping its old value, also when the early return below is taken.
    procentKosztow_ = splitPayment_ = Decimal();
    kk4_.clear();
    kk490_.clear();
    kk56_.clear();
    if (rok_ <= 0 || !program_)
        return;
    const std::string P = IntToStr(rok_) + ":";
    TQelParamList roczne;
    // p picks the source of the reads below: the local list parsed from the entity's record, or
    // the program's variables once the year's group is loaded.
    const TQelParamList* p = &roczne;
    if (podmiot_ > 0) {
        roczne.SetParamText(program_->GetPodmiotRecord(static_cast<int>(podmiot_), true).roczne);
    } else {
        program_->LoadProgramGroup(IntToStr(rok_), false);
        p = &program_->ProgramVariables();
    }
    procentKosztow_ = LiczbaDokladna(*p, P + "InneParametry", "ProcVatKoszty");
    splitPayment_ = LiczbaDokladna(*p, P + "InneParametry", "SplitPayment");
    kk4_ = Trim(p->ReadAsString(P + "KragKosztow", "4ki"));
    kk490_ = Trim(p->ReadAsString(P + "KragKosztow", "490"));
    kk56_ = Trim(p->ReadAsString(P + "KragKosztow", "5ki"));
}

bool TRoczneDaneFinansowe::OdswiezDaneRoczne(bool Zawsze)
{
    // The parameters are reread whatever Zawsze says; the result speaks for the chart alone.
    WczytajParametryRoczne();
    return planKont_->OdswiezPlanKont(Zawsze);
}

bool TRoczneDaneFinansowe::WarunekBleduKosztow(const std::string& dok, std::string& war4, std::string& war56)
{
    war4.clear();
    war56.clear();
    auto dodaj = [](std::string& war, const char* alias, const std::string& klucze) {
        AppendWithSeparator(war, " OR ", std::string(alias) + ".Klucze LIKE '%" + klucze + "%'");
    };
    // The templates are used only when all three lists are set; otherwise the chart decides.
    if (!kk4_.empty() && !kk490_.empty() && !kk56_.empty()) {
        auto szablony = [&](const std::string& lista, bool do4, bool do56) {
            std::string reszta = lista;
            while (!reszta.empty()) {
                const std::string pozycja = Trim(CutToken(reszta, ";"));
                if (pozycja.empty())
                    break;
                const std::string klucze = planKont_->SzablonDoKluczy(pozycja, "", 0);
                if (klucze.empty())
                    continue;
                if (do4)
                    dodaj(war4, "P4", klucze);
                if (do56)
                    dodaj(war56, "P56", klucze);
            }
        };
        szablony(kk4_, true, false);
        szablony(kk56_, false, true);
        // Account 490 offsets both circles: 100 debited to a class 4 account and credited to 490
        // gives 0 in war4, and 100 debited to class 5 against that credit gives 0 in war56.
        szablony(kk490_, true, true);
    } else if (const TOpisDefinicjiKonta* korzen = planKont_->Syntetyka()) {
        // Without the templates the synthetic numbers tell the circles.
        const TListaSkladnikow& L = korzen->Podrzedne;
        for (int i = 0; i < L.Count(); ++i) {
            const std::string& symbol = L[i].Symbol;
            // The semicolons make the match whole: ";12;" is not found in ";112;".
            const std::string klucz = ";" + KluczSkladnika(L[i].Klucz) + ";";
            if (symbol.rfind('4', 0) == 0)
                dodaj(war4, "P4", klucz);
            if (symbol.rfind('5', 0) == 0 || symbol == "490")
                dodaj(war56, "P56", klucz);
        }
    }
    // Callers get both statements or neither.
    if (war4.empty() || war56.empty()) {
        war4.clear();
        war56.clear();
        return false;
    }
    war4 = "SELECT SUM(P4.Winien - P4.Ma) FROM PozDokumentowKsiegowych P4 WHERE P4.Dokument = " + dok + " AND (" +
           war4 + ")";
    war56 = "SELECT SUM(P56.Winien - P56.Ma) FROM PozDokumentowKsiegowych P56 WHERE P56.Dokument = " + dok +
            " AND (" + war56 + ")";
    return true;
}

std::string TRoczneDaneFinansowe::WarunekBleduKosztow(const std::string& dok)
{
    std::string war4, war56;
    if (!WarunekBleduKosztow(dok, war4, war56))
        return dok + " = 0";
    // Differences up to 0.001 pass, so 0.0004 is accepted and 0.01 is reported. A sum over no
    // postings is NULL, and its comparisons do not select the document.
    return "((" + war4 + ") < -0.001 OR (" + war56 + ") < -0.001 OR " + " (" + war4 + ") > 0.001 OR (" + war56 +
           ") > 0.001)";
}

std::string TRoczneDaneFinansowe::SlownikRejestrowVAT()
{
    TQelClientDataSet q;
    q.SetProvider(&system_.GeneralProvider());
    q.QuickExecSQL("SELECT klucz, typ, rodzaj, nazwa FROM DefinicjeDokKsiegowych WHERE rok = ? AND typ IN ('R', "
                   "'F', 'Z') AND " +
                       WarunekPodmiotuFinansowego(podmiot_) + " ORDER BY typ, rodzaj",
                   {}, {Variant(static_cast<std::int64_t>(rok_))});
    std::string wynik;
    for (q.First(); !q.Eof(); q.Next())
        wynik += IntToStr(FieldInt(q, "KLUCZ")) + "=" + TrimmedText(q, "TYP") + "/" + TrimmedText(q, "RODZAJ") +
                 " : " + Trim(TranslateDOS852(FieldText(q, "NAZWA"), false)) + "\n";
    q.Close();
    return wynik;
}

} // namespace qel
