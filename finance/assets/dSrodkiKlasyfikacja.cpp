// The KŚT classification of the register and the accounts of an asset for a
// year, each with the share of the asset's amounts that goes to it.
#include "dSrodki.h"

#include "PlanKont.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelModuleWork.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelText.h"
#include "RoczneDaneFinansowe.h"
#include "oFinanse.h"

namespace qel {

namespace {

// Saves the row in edit together with rows posted earlier, as one unit of work. A closed dataset
// is left alone, so the save methods can be called without checking it first.
void PostIZapisz(TQelClientDataSet& ds, ModuleWork& work, const std::function<void()>& przed = {})
{
    if (!ds.Active())
        return;
    ds.SaveOrKeepEditing([&] {
        work.Run([&] {
            // The hook runs inside the unit of work and before Post, so a number it assigns goes
            // out with the row. It also runs when no row is being edited and therefore has to
            // check the state itself, as NadajLpKonta does.
            if (przed)
                przed();
            if (Editing(ds))
                ds.Post();
            // Rows posted earlier but not yet applied count here too, so they are written even
            // when nothing is in edit now. Without pending changes the database is not touched.
            if (ds.ChangeCount() > 0)
                ds.ApplyUpdates(0);
        });
    });
}

// Removes the current row and applies the removal in the same unit of work. A closed or empty
// dataset gives a silent return, not an error.
void UsunIZapisz(TQelClientDataSet& ds, ModuleWork& work)
{
    if (!ds.Active() || ds.IsEmpty())
        return;
    ds.SaveOrKeepEditing([&] {
        work.Run([&] {
            // Delete fires the dataset's BeforeDelete handler, so a rule that throws there stops
            // the work before ApplyUpdates is reached.
            ds.Delete();
            ds.ApplyUpdates(0);
        });
    });
}

} // namespace

// Sets up the calculated fields and the rules of both datasets. The rules hang on dataset events,
// so they hold for every Post or Delete, not just those started by the save methods below.
void TdmSrodki::PrzygotujKlasyfikacjeIKonta()
{
    Klasyfikacja.AddField("OpisGrupy", TFieldType::ftString, 50, TFieldKind::fkCalculated);
    // The group's description comes from the GrupySrodkow section of the parameters, keyed by
    // GRUPA. Without parameters the field is an empty text.
    Klasyfikacja.OnCalcFields = [this](TQelFields& pola) {
        pola.FieldByName("OpisGrupy")
            .SetAsString(context_.Params ? context_.Params->ReadAsString("GrupySrodkow", pola.TextOf("GRUPA"))
                                         : std::string());
    };
    Klasyfikacja.BeforePost = [this](TQelClientDataSet& ds) { PrzedZapisemKlasyfikacji(ds); };
    // A classification in use must stay: assets are matched through their index item, whose Grupa
    // and Sww have to equal the row's GRUPA and KST. One match is enough to refuse the delete.
    Klasyfikacja.BeforeDelete = [this](TQelClientDataSet& ds) {
        if (work_.Value("SELECT COUNT(S.Klucz) FROM SrodkiTrwale S, Indeks I "
                        "WHERE S.Srodek = I.Klucz AND I.Grupa = ? AND I.Sww = ?",
                        {Variant(FieldText(ds, "GRUPA")), Variant(FieldText(ds, "KST"))})
                .AsInteger() > 0)
            throw Error("Występują środki trwałe dla klasyfikacji");
    };

    KontaSrodkow.AddField("SymbolKonta", TFieldType::ftString, 40, TFieldKind::fkCalculated);
    KontaSrodkow.AddField("NazwaKonta", TFieldType::ftString, 150, TFieldKind::fkCalculated);
    KontaSrodkow.OnCalcFields = [this](TQelFields& pola) { ObliczKontaSrodkow(pola); };
    KontaSrodkow.AfterOpen = [](TQelClientDataSet& ds) {
        // Shows at least two and at most six decimals, in line with the six places to which
        // KontaSrodkowAppend rounds the share.
        ds.FieldDefByName("PROCENT").DisplayFormat = "##0.00####";
    };
    KontaSrodkow.BeforePost = [](TQelClientDataSet& ds) {
        if (TrimmedText(ds, "KLUCZE").empty())
            throw Error("Brak konta księgowego");
        // A line without EWIDENCJA must carry a share above 0 and up to 100, so 0.5 and 100 pass
        // while 0, 100.01 and null are refused.
        if (TrimmedText(ds, "EWIDENCJA").empty()) {
            const DataSetField& procent = ds.FieldByName("PROCENT");
            if (procent.IsNull() || procent.AsFloat() <= 0 || procent.AsFloat() > 100)
                throw Error("Brak lub błędny procent");
        } else {
            // A line with EWIDENCJA takes no share. Its percent is forced to 0 whatever was typed,
            // so it does not use up the sum from which KontaSrodkowAppend proposes the next share.
            ds.FieldByName("PROCENT").SetAsFloat(0);
        }
    };
}

// ---------------------------------------------------------------------------
// Classification

void TdmSrodki::KlasyfikacjaOtwarcie(const std::string& AGrupa)
{
    // An empty group means the whole classification, otherwise only that group's rows are loaded.
    if (AGrupa.empty())
        Otworz(Klasyfikacja, "SELECT * FROM KlasyfikacjaSrodkow ORDER BY Grupa, Kst", {});
    else
        Otworz(Klasyfikacja, "SELECT * FROM KlasyfikacjaSrodkow WHERE Grupa = ? ORDER BY Grupa, Kst",
               {Variant(AGrupa)});
}

void TdmSrodki::KlasyfikacjaAppend(const std::string& AGrupa)
{
    // An open dataset keeps the selection it was opened with; AGrupa then only fills the new row
    // and does not filter again.
    if (!Klasyfikacja.Active())
        KlasyfikacjaOtwarcie(AGrupa);
    Klasyfikacja.Append();
    if (!AGrupa.empty())
        Klasyfikacja.FieldByName("GRUPA").SetAsString(AGrupa);
}

// Checks a classification row before it is posted. Each broken rule throws, which leaves the row
// unposted.
void TdmSrodki::PrzedZapisemKlasyfikacji(TQelClientDataSet& ds)
{
    const std::string grupa = TrimmedText(ds, "GRUPA"), kst = TrimmedText(ds, "KST"),
                      nazwa = TrimmedText(ds, "NAZWA");
    if (grupa.empty() || kst.empty() || nazwa.empty())
        throw Error("Niekompletny opis klasyfikacji");
    // The symbol must start with the whole group text: for group 4 the symbol 487 passes and 587
    // is refused. A symbol shorter than its group fails here as well.
    if (kst.compare(0, grupa.size(), grupa) != 0)
        throw Error("Pierwszy znak klasyfikacji musi odpowiadać grupie");
    // A one-character symbol could only repeat its group, which the prefix test lets through, so
    // it is refused separately.
    if (kst.size() == 1)
        throw Error("Za krótki symbol klasyfikacji");
    // Only a new row is tested for a duplicate, because an edited row is already in the table and
    // would find itself.
    if (ds.State() == TDataSetState::dsInsert &&
        work_.Value("SELECT COUNT(*) FROM KlasyfikacjaSrodkow WHERE grupa = ? AND Kst = ?",
                    {Variant(FieldText(ds, "GRUPA")), Variant(FieldText(ds, "KST"))})
                .AsInteger() > 0)
        throw Error("Występuje już pozycja dla podanej grupy i symbolu klasyfikacji");
}

void TdmSrodki::KlasyfikacjaZapisz() { PostIZapisz(Klasyfikacja, work_); }

void TdmSrodki::KlasyfikacjaAnuluj()
{
    if (Klasyfikacja.Active() && Editing(Klasyfikacja))
        Klasyfikacja.Cancel();
}

void TdmSrodki::KlasyfikacjaUsun() { UsunIZapisz(Klasyfikacja, work_); }

// Packs the classification into one parameter text: the group is the section, the symbol the key
// and the name the value. It reads the table, so unsaved edits in Klasyfikacja are not included.
std::string TdmSrodki::SlownikKlasyfikacji()
{
    TQelParamList slownik;
    query_.QuickExecSQL("SELECT * FROM KlasyfikacjaSrodkow ORDER BY Grupa, KST");
    for (query_.First(); !query_.Eof(); query_.Next())
        slownik.WriteAsString(TrimmedText(query_, "GRUPA"), TrimmedText(query_, "KST"), TrimmedText(query_, "NAZWA"));
    query_.Close();
    return slownik.GetParamText();
}

// ---------------------------------------------------------------------------
// The accounts of an asset

void TdmSrodki::KontaSrodkowOtwarcie(std::int64_t ASrodek, int ARok)
{
    Otworz(KontaSrodkow, "SELECT * FROM KontaSrodkow WHERE SrodekTrwaly = ? AND rok = ? ORDER BY Lp",
           {Variant(ASrodek), Variant(ARok)});
}

// Starts a new account line with the next number and the share that is still free. The number is
// provisional, since NadajLpKonta settles it during the save.
void TdmSrodki::KontaSrodkowAppend(std::int64_t ASrodek, int ARok)
{
    TQelClientDataSet& k = KontaSrodkow;
    if (!k.Active())
        KontaSrodkowOtwarcie(ASrodek, ARok);
    // Both figures come from the table and not from the open dataset, so lines not yet saved are
    // not counted.
    query_.QuickExecSQL("SELECT MAX(Lp), SUM(procent) FROM KontaSrodkow WHERE SrodekTrwaly = ? AND rok = ?", {},
                        {Variant(ASrodek), Variant(ARok)});
    // The values are taken out before Close, as the query's fields belong to its open result. Both
    // are null when the asset has no lines in that year.
    const Variant maks = query_.Fields(0).Value(), suma = query_.Fields(1).Value();
    query_.Close();
    k.Append();
    k.FieldByName("SRODEKTRWALY").SetAsInteger(ASrodek);
    k.FieldByName("ROK").SetAsInteger(ARok);
    if (objFinanse_)
        k.FieldByName("PODMIOT_FINANSOWY").SetAsInteger(objFinanse_->Podmiot());
    // Rounding to six places removes the floating-point tail of the sum. With saved shares of 60
    // and 25 the new line is offered 15.
    const double razem = RoundValue(6, suma.IsNull() ? 0.0 : suma.AsFloat());
    // Once the shares reach 100 nothing is proposed and PROCENT stays unset. BeforePost then asks
    // for a percent unless EWIDENCJA is filled.
    if (razem < 100)
        k.FieldByName("PROCENT").SetAsFloat(RoundValue(6, 100 - razem));
    k.FieldByName("LP").SetAsInteger((maks.IsNull() ? 0 : maks.AsInteger()) + 1);
}

// A new line keeps the number it was given unless another workstation has
// saved that number meanwhile: then it takes MAX + 1 of the asset's year,
// read while the lines' lock row is held.
void TdmSrodki::NadajLpKonta()
{
    TQelClientDataSet& k = KontaSrodkow;
    // An edited line keeps its number; only a new one may be given another.
    if (k.State() != TDataSetState::dsInsert)
        return;
    const std::int64_t srodek = FieldInt(k, "SRODEKTRWALY");
    const std::int64_t rok = FieldInt(k, "ROK");
    // The lock name holds the asset and the year, for example KONTA;15;2024, so lines of other
    // assets or years use a different lock.
    const std::string blokada = "KONTA;" + std::to_string(srodek) + ";" + std::to_string(rok);
    // The lock has to come before MAX is read. In the other order two workstations could read the
    // same maximum and save the same number.
    BlokadaNumeru(blokada);
    const std::int64_t nastepny =
        work_.Value("SELECT COALESCE(MAX(Lp), 0) + 1 FROM KontaSrodkow WHERE SrodekTrwaly = ? AND rok = ?",
                    {Variant(srodek), Variant(rok)})
            .AsInteger();
    // A line prepared as 3 stays 3 while the saved maximum is 2, because the next number is then
    // 3. If another station has saved 3, the next is 4 and the line moves to 4.
    if (k.FieldByName("LP").IsNull() || FieldInt(k, "LP") < nastepny)
        k.FieldByName("LP").SetAsInteger(nastepny);
}

// The number is assigned through the hook, so the lock, the reading of MAX and the write fall in
// one unit of work.
void TdmSrodki::KontaSrodkowZapisz() { PostIZapisz(KontaSrodkow, work_, [this] { NadajLpKonta(); }); }

void TdmSrodki::KontaSrodkowAnuluj()
{
    if (KontaSrodkow.Active() && Editing(KontaSrodkow))
        KontaSrodkow.Cancel();
}

// The remaining lines are not renumbered, so a gap may stay in Lp.
void TdmSrodki::KontaSrodkowUsun() { UsunIZapisz(KontaSrodkow, work_); }

void TdmSrodki::KontaSrodkowWyczysc()
{
    if (KontaSrodkow.Active())
        KontaSrodkow.Close();
}

// The account's symbol and name in the year's chart; while no yearly data is
// assigned nothing is described. A key string that does not fit the chart
// shows what its walk reached.
void TdmSrodki::ObliczKontaSrodkow(TQelFields& pola)
{
    if (!roczne_)
        return;
    TOpisKonta opis;
    roczne_->PlanKont().SymbolNazwaKonta(pola.TextOf("KLUCZE"), pola.TextOf("TYPDOTYCZY"), pola.IntOf("DOTYCZY"),
                                         opis, true, true);
    pola.FieldByName("SymbolKonta").SetAsString(opis.symbol);
    pola.FieldByName("NazwaKonta").SetAsString(opis.nazwa);
}

} // namespace qel
