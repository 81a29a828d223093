#include "dAparaturaMedyczna.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelOpenData.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dSystem.h"

namespace qel {

namespace {

} // namespace

TdmAparaturaMedyczna::TdmAparaturaMedyczna(TdmSystem& system) : system_(system)
{
    try {
        for (TQelSqlProvider*& p : providers_)
            p = system_.NewProvider();
    } catch (...) {
        for (TQelSqlProvider*& p : providers_)
            system_.FreeProvider(p);
        throw;
    }
    TQelClientDataSet* sets[] = {&AparaturaMedyczna, &WylaczeniaUzytkowania, &RezerwacjeAparatury, &query_};
    const char* names[] = {"AparaturaMedyczna", "WylaczeniaUzytkowania", "RezerwacjeAparatury", "AparaturaZapytanie"};
    const char* tables[] = {"APARATURA_MEDYCZNA", "WYLACZENIA_UZYTKOWANIA", "REZERWACJE_APARATURY", ""};
    for (int i = 0; i < 4; ++i) {
        sets[i]->Name = names[i];
        sets[i]->TableName = tables[i];
        sets[i]->QelTranslateMode = TQelTranslateMode::qeltrDOS852;
        sets[i]->SetProvider(providers_[i]);
    }
    AparaturaMedyczna.SaveUserDataOnChanges = true;
    WylaczeniaUzytkowania.SaveUserDataOnChanges = true;

    AparaturaMedyczna.AddField("OpisOsoby", TFieldType::ftString, 60, TFieldKind::fkCalculated);
    AparaturaMedyczna.AddField("OpisProcedury", TFieldType::ftString, 150, TFieldKind::fkCalculated);
    AparaturaMedyczna.SetQelCalcDependency({"OpisOsoby=OSOBA", "OpisProcedury=PROCEDURA"});
    AparaturaMedyczna.OnCalcFields = [this](TQelFields& fields) { Calculate(fields); };
    AparaturaMedyczna.AfterOpen = [](TQelClientDataSet& ds) {
        if (ds.FindField("CENA"))
            ds.FieldDefByName("CENA").DisplayFormat = "### ### ##0.00";
    };
    WylaczeniaUzytkowania.AfterOpen = [this](TQelClientDataSet& ds) { UstawFormatDaty(ds, FormatDaty); };
    RezerwacjeAparatury.AfterOpen = [this](TQelClientDataSet& ds) { UstawFormatDaty(ds, FormatDaty); };
    AparaturaMedyczna.OnNewRecord = [](TQelClientDataSet& ds) { ds.FieldByName("ILOSC").SetAsInteger(1); };
    AparaturaMedyczna.BeforePost = [](TQelClientDataSet& ds) {
        if (Trim(ds.FieldByName("TYP").AsString()).empty() || Trim(ds.FieldByName("NAZWA").AsString()).empty())
            throw Error("Brak typu/nazwy aparatu");
    };
    AparaturaMedyczna.AfterScroll = [this](TQelClientDataSet&) {
        if (SynchronizacjaWylaczen)
            PodlaczWylaczenia();
    };
    AparaturaMedyczna.AfterClose = [this](TQelClientDataSet&) {
        if (SynchronizacjaWylaczen)
            WylaczeniaUzytkowania.Close();
    };

    WylaczeniaUzytkowania.OnNewRecord = [this](TQelClientDataSet& ds) {
        ds.FieldByName("APARAT").SetAsInteger(KluczAparatu());
        ds.FieldByName("DATA_OD").SetAsDateTime(Today());
        ds.FieldByName("ILOSC").SetAsInteger(1);
    };
    WylaczeniaUzytkowania.BeforePost = [](TQelClientDataSet& ds) {
        const DataSetField& od = ds.FieldByName("DATA_OD");
        const DataSetField& doKiedy = ds.FieldByName("DATA_DO");
        if (!doKiedy.IsNull() && !od.IsNull() && doKiedy.AsDateTime() < od.AsDateTime())
            throw Error("Data końca nie może być mniejsza od daty początku");
    };
    // Each exclusion reaches the database at once.
    WylaczeniaUzytkowania.AfterPost = [this](TQelClientDataSet&) { ApplyExclusions(); };
    WylaczeniaUzytkowania.AfterDelete = [this](TQelClientDataSet&) { ApplyExclusions(); };
}

TdmAparaturaMedyczna::~TdmAparaturaMedyczna()
{
    AparaturaMedyczna.AfterClose = nullptr;
    AparaturaMedyczna.AfterScroll = nullptr;
    ReleaseModule(system_, {&AparaturaMedyczna, &WylaczeniaUzytkowania, &RezerwacjeAparatury, &query_}, providers_);
}

std::int64_t TdmAparaturaMedyczna::NowyKlucz()
{
    DataSetField* f = query_.QuickExecSQL("SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN", "KLUCZ");
    const std::int64_t klucz = f && !query_.IsEmpty() ? f->AsInteger() : 0;
    query_.Close();
    if (klucz <= 0)
        throw Error("Nie można nadać klucza nowemu aparatowi");
    return klucz;
}

void TdmAparaturaMedyczna::Calculate(TQelFields& fields)
{
    if (fields.CanCalculate("OpisOsoby")) {
        fields.FieldByName("OpisOsoby").Clear();
        const std::int64_t osoba = fields.FieldByName("OSOBA").AsInteger();
        if (osoba > 0 && query_.QuickExecSQL("SELECT NAZWISKO, IMIE FROM OSOBY WHERE KLUCZ = ?", "NAZWISKO",
                                             {Variant(osoba)}) &&
            !query_.IsEmpty())
            fields.FieldByName("OpisOsoby")
                .SetAsString(Trim(query_.FieldByName("NAZWISKO").AsString() + " " +
                                  query_.FieldByName("IMIE").AsString()));
        query_.Close();
    }
    if (fields.CanCalculate("OpisProcedury")) {
        fields.FieldByName("OpisProcedury").Clear();
        const std::int64_t procedura = fields.FieldByName("PROCEDURA").AsInteger();
        if (procedura > 0 && query_.QuickExecSQL("SELECT MKPM, SYMBOL, NAZWA FROM PROCEDURY WHERE KLUCZ = ?", "NAZWA",
                                                 {Variant(procedura)}) &&
            !query_.IsEmpty()) {
            std::string kod = Trim(query_.FieldByName("MKPM").AsString());
            if (kod.empty())
                kod = Trim(query_.FieldByName("SYMBOL").AsString());
            fields.FieldByName("OpisProcedury").SetAsString(Trim(kod + " " + query_.FieldByName("NAZWA").AsString()));
        }
        query_.Close();
    }
}

std::int64_t TdmAparaturaMedyczna::KluczAparatu() const
{
    if (!AparaturaMedyczna.Active() || AparaturaMedyczna.IsEmpty())
        return 0;
    return const_cast<TQelClientDataSet&>(AparaturaMedyczna).FieldByName("KLUCZ").AsInteger();
}

void TdmAparaturaMedyczna::SetKluczAparatu(std::int64_t klucz)
{
    if (klucz > 0) {
        AparaturaOtworz(klucz);
        return;
    }
    klucz = NowyKlucz();
    AparaturaOtworz(klucz);
    AparaturaMedyczna.Append();
    AparaturaMedyczna.FieldByName("KLUCZ").SetAsInteger(klucz);
}

void TdmAparaturaMedyczna::AparaturaOtworz(std::int64_t klucz)
{
    AparaturaMedyczna.Close();
    AparaturaMedyczna.CommandText = "SELECT * FROM Aparatura_medyczna WHERE klucz = :klucz";
    AparaturaMedyczna.Params = {Variant(klucz)};
    AparaturaMedyczna.Open();
}

void TdmAparaturaMedyczna::AparaturaOtworz(const TQelOpenDataObject& warunki)
{
    auto text = [&](const char* name) {
        const TQelOpenDataField* f = warunki.FindField(name);
        return f ? Trim(f->AsString()) : std::string();
    };
    std::string where;
    std::vector<Variant> params;
    const std::string typ = text("TypAparatuMedycznego");
    if (!typ.empty()) {
        where = "TYP = :typ";
        params.emplace_back(typ);
    }
    const std::string aktywny = text("Aktywny");
    const char* warunekAktywnosci = aktywny == "T"   ? "(AKTYWNY IS NULL OR AKTYWNY = 'T')"
                                    : aktywny == "N" ? "AKTYWNY = 'N'"
                                                     : nullptr;
    if (warunekAktywnosci)
        where += (where.empty() ? "" : " AND ") + std::string(warunekAktywnosci);
    AparaturaMedyczna.Close();
    AparaturaMedyczna.CommandText =
        "SELECT * FROM Aparatura_medyczna" + (where.empty() ? std::string() : " WHERE " + where) + " ORDER BY Nazwa";
    AparaturaMedyczna.Params = params;
    AparaturaMedyczna.Open();
}

void TdmAparaturaMedyczna::AparaturaAppend()
{
    const std::int64_t klucz = NowyKlucz();
    if (!AparaturaMedyczna.Active())
        AparaturaOtworz(klucz);
    AparaturaMedyczna.Append();
    AparaturaMedyczna.FieldByName("KLUCZ").SetAsInteger(klucz);
}

void TdmAparaturaMedyczna::AparaturaZapisz()
{
    state_ = AparaturaMedyczna.State();
    if (!AparaturaMedyczna.Active())
        return;
    if (Editing(AparaturaMedyczna))
        AparaturaMedyczna.Post();
    if (AparaturaMedyczna.ChangeCount() > 0)
        work_.Run([&] { AparaturaMedyczna.ApplyUpdates(0); });
}

void TdmAparaturaMedyczna::AparaturaAnuluj()
{
    state_ = AparaturaMedyczna.State();
    if (!AparaturaMedyczna.Active() || !Editing(AparaturaMedyczna))
        return;
    const bool inserting = AparaturaMedyczna.State() == TDataSetState::dsInsert;
    AparaturaMedyczna.Cancel();
    if (inserting)
        AparaturaMedyczna.Close();
}

void TdmAparaturaMedyczna::AparaturaUsun()
{
    if (!AparaturaMedyczna.Active() || AparaturaMedyczna.IsEmpty())
        return;
    const std::int64_t klucz = KluczAparatu();
    if (work_.Exists("SELECT FIRST 1 1 AS X FROM REZERWACJE_APARATURY WHERE APARAT = ?", {Variant(klucz)}))
        throw Error("Występują rezerwacje dla aparatu");
    try {
        work_.Run([&] {
            query_.QuickExecSQL("DELETE FROM WYLACZENIA_UZYTKOWANIA WHERE APARAT = ?", {}, {Variant(klucz)});
            AparaturaMedyczna.Delete();
            AparaturaMedyczna.ApplyUpdates(0);
        });
    } catch (...) {
        AparaturaMedyczna.CancelUpdates();
        throw;
    }
    AparaturaMedyczna.Close();
}

void TdmAparaturaMedyczna::AparaturaWyczysc()
{
    AparaturaMedyczna.Close();
    WylaczeniaUzytkowania.Close();
}

void TdmAparaturaMedyczna::PodlaczWylaczenia()
{
    WylaczeniaUzytkowania.Close();
    WylaczeniaUzytkowania.CommandText = "SELECT * FROM Wylaczenia_uzytkowania WHERE aparat = :aparat ORDER BY Data_od";
    WylaczeniaUzytkowania.Params = {Variant(KluczAparatu())};
    WylaczeniaUzytkowania.Open();
}

void TdmAparaturaMedyczna::ApplyExclusions()
{
    try {
        work_.Run([&] { WylaczeniaUzytkowania.ApplyUpdates(0); });
    } catch (...) {
        WylaczeniaUzytkowania.CancelUpdates();
        throw;
    }
}

void TdmAparaturaMedyczna::WylaczeniaZapisz()
{
    if (WylaczeniaUzytkowania.Active() && Editing(WylaczeniaUzytkowania))
        WylaczeniaUzytkowania.Post();
}

void TdmAparaturaMedyczna::WylaczeniaUsun()
{
    if (WylaczeniaUzytkowania.Active() && !WylaczeniaUzytkowania.IsEmpty())
        WylaczeniaUzytkowania.Delete();
}

void TdmAparaturaMedyczna::RezerwacjeAparaturyOtworz(std::int64_t AAparat, std::int64_t ADyzur, std::int64_t AZlecenie)
{
    RezerwacjeAparatury.Close();
    std::string where;
    std::vector<Variant> params;
    auto add = [&](const char* condition, std::int64_t value) {
        if (value <= 0)
            return;
        where += (where.empty() ? "" : " AND ") + std::string(condition);
        params.emplace_back(value);
    };
    add("R.APARAT = :aparat", AAparat);
    add("R.DYZUR = :dyzur", ADyzur);
    add("R.ZLECENIE = :zlecenie", AZlecenie);
    if (where.empty())
        return;
    RezerwacjeAparatury.CommandText =
        "SELECT R.*, A.TYP, A.IDENT, A.NAZWA, A.OSOBA, A.PROCEDURA, A.SRODEK, A.JEDNORAZOWO, A.LIMIT_W, A.ILOSC, "
        "A.AKTYWNY, A.CENA, TRIM(P.NAZWISKO) || ' ' || TRIM(P.IMIE) AS PC_NAZWISKOIMIE "
        "FROM Rezerwacje_aparatury R JOIN Aparatura_medyczna A ON A.KLUCZ = R.APARAT "
        "JOIN Zlecenia Z ON Z.KLUCZ = R.ZLECENIE LEFT JOIN Pacjenci P ON P.KLUCZ = Z.PACJENT WHERE " +
        where + " ORDER BY R.DATA_OD, A.NAZWA";
    RezerwacjeAparatury.Params = params;
    RezerwacjeAparatury.Open();
}

std::vector<TOpisAparatu> TdmAparaturaMedyczna::AparatyOsoby(std::int64_t AOsoba)
{
    std::vector<TOpisAparatu> wynik;
    query_.QuickExecSQL("SELECT KLUCZ, NAZWA, ILOSC, JEDNORAZOWO, LIMIT_W FROM APARATURA_MEDYCZNA WHERE OSOBA = ? "
                        "AND (AKTYWNY IS NULL OR AKTYWNY = 'T') ORDER BY NAZWA",
                        "KLUCZ", {Variant(AOsoba)});
    for (query_.First(); !query_.Eof(); query_.Next())
        wynik.push_back({query_.FieldByName("KLUCZ").AsInteger(), Trim(query_.FieldByName("NAZWA").AsString()),
                         static_cast<int>(query_.FieldByName("ILOSC").AsInteger()),
                         static_cast<int>(query_.FieldByName("JEDNORAZOWO").AsInteger()),
                         static_cast<int>(query_.FieldByName("LIMIT_W").AsInteger())});
    query_.Close();
    return wynik;
}

} // namespace qel
