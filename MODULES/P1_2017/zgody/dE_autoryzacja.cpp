#include "dE_autoryzacja.h"

#include "QelErrors.h"
#include "QelModuleWork.h"
#include "QelText.h"
#include "dSystem.h"

namespace qel::p1 {

TdmE_autoryzacja::TdmE_autoryzacja(TdmSystem& system, P1Context context, UstawieniaKlientaZgodP1 ustawienia)
    : system_(system), klient_(KlientZgodP1::Usluga::Uprawnienia, std::move(context), std::move(ustawienia))
{
    const std::vector<TQelSqlProvider*> p = system_.NewProviders(2);
    std::copy(p.begin(), p.end(), providers_);
    Autoryzacje.Name = "Autoryzacje";
    Autoryzacje.TableName = "AUTORYZACJE_PACJENTA";
    Autoryzacje.SetProvider(providers_[0]);
    Autoryzacje.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    Autoryzacje.AddField("Opis", TFieldType::ftString, 50, TFieldKind::fkCalculated);
    Autoryzacje.SetQelCalcDependency({"Opis=ETAP;POPRAWNE;BLAD"});
    Autoryzacje.OnCalcFields = [](TQelFields& f) {
        std::string opis;
        if (f.FieldByName("ETAP").AsInteger() == 0)
            opis = "Zlecenie autoryzacji przyjęte";
        else if (f.FieldByName("POPRAWNE").AsString() == "T")
            opis = "Autoryzacja zatwierdzona";
        else
            opis = f.FieldByName("BLAD").AsString();
        f.FieldByName("Opis").SetAsString(opis);
    };
    query_.Name = "AutoryzacjeZapytanie";
    query_.SetProvider(providers_[1]);
}

TdmE_autoryzacja::~TdmE_autoryzacja()
{
    pin_.Wyczysc();
    ReleaseModule(system_, {&Autoryzacje, &query_}, std::span<TQelSqlProvider*>(providers_));
}

void TdmE_autoryzacja::Przygotuj(int kto)
{
    ostatniBlad_.clear();
    FKtoAutoryzuje = kto;
    klient_.PrzygotujPodstawoweP1();
    DaneZadaniaZgod& d = klient_.Dane();
    d = {};
    if (dmPacjenci.Pacjenci == nullptr)
        throw Error(kBrakIdPacjenta);
    TP1_Pacjent pacjent(klient_.Context(), *dmPacjenci.Pacjenci, dmPacjenci.Memo, nullptr);
    pacjent.WywalBledy();
    d.pacjent = {pacjent.Extension(), pacjent.Root()};
    if (d.pacjent.Pusty())
        throw Error(kBrakIdPacjenta);
    d.autoryzujacy = d.pacjent;
    kluczAutoryzujacego_ = dmPacjenci.Pacjenci->FieldByName("KLUCZ").AsInteger();
    if (kto == 1) {
        IdentyfikatorP1 op;
        if (dmOpiekun.Pacjenci != nullptr) {
            TP1_Pacjent opiekun(klient_.Context(), *dmOpiekun.Pacjenci, dmOpiekun.Memo, nullptr);
            op = {opiekun.Extension(), opiekun.Root()};
            kluczAutoryzujacego_ = dmOpiekun.Pacjenci->FieldByName("KLUCZ").AsInteger();
        }
        if (op.Pusty())
            throw Error(kBrakIdOpiekuna);
        d.autoryzujacy = op;
    }
    d.teraz = klient_.Teraz();
}

bool TdmE_autoryzacja::KanalyKomPacjenta(bool& AIKP, bool& AMail, bool& ASMS, int AKtoAutoryzuje)
{
    AIKP = AMail = ASMS = false;
    Przygotuj(AKtoAutoryzuje);
    try {
        const auto r = klient_.Uprawnienia().odczytKanalowKomunikacjiUslugobiorcy();
        std::string wynik;
        SprawdzWynikP1(r->wynik, wynik, ostatniBlad_, true);
        if (r->kanalyKomunikacjiUslugobiorcy) {
            AIKP = r->kanalyKomunikacjiUslugobiorcy->czyKontoIKP;
            AMail = r->kanalyKomunikacjiUslugobiorcy->czyPowiadomieniaEmail;
            ASMS = r->kanalyKomunikacjiUslugobiorcy->czyPowiadomieniaSMS;
        }
        return true;
    } catch (const std::exception& e) {
        ostatniBlad_ = e.what();
        return false;
    }
}

bool TdmE_autoryzacja::ZlozWniosek(int AKtoAutoryzuje)
{
    Przygotuj(AKtoAutoryzuje);
    std::string id;
    try {
        id = klient_.Uprawnienia().zlozWniosekONadanieUprawnienDoDanychPacjenta()->wynik.idWniosku;
    } catch (const std::exception& e) {
        ostatniBlad_ = klient_.TekstBledu(e.what());
        return false;
    }
    AutoryzacjeAppend();
    Autoryzacje.FieldByName("ETAP").SetAsInteger(0);
    Autoryzacje.FieldByName("POPRAWNE").SetAsString("T");
    Autoryzacje.FieldByName("AUTORYZUJE").SetAsInteger(kluczAutoryzujacego_);
    Autoryzacje.FieldByName("ID_WNIOSKU").SetAsString(LeftChars(id, 50));
    AutoryzacjeZapisz();
    return true;
}

bool TdmE_autoryzacja::AutoryzujWniosek(int AKtoAutoryzuje)
{
    Przygotuj(AKtoAutoryzuje);
    const std::string id = Autoryzacje.Active() && !Autoryzacje.IsEmpty() ? Autoryzacje.FieldByName("ID_WNIOSKU").AsString() : "";
    if (Trim(id).empty() || pin_.Pusty()) {
        pin_.Wyczysc();
        throw Error(kBrakWnioskuLubPinu);
    }
    DaneZadaniaZgod& d = klient_.Dane();
    d.idWniosku = id;
    d.pin = &pin_;
    std::string zwrocony;
    bool ok = true;
    try {
        zwrocony = klient_.Uprawnienia().autoryzujWniosekONadanieUprawnienDoDanychPacjenta()->wynik.idWniosku;
    } catch (const std::exception& e) {
        ostatniBlad_ = klient_.TekstBledu(e.what());
        ok = false;
    }
    // The PIN served its one call.
    d.pin = nullptr;
    pin_.Wyczysc();
    Autoryzacje.Edit();
    Autoryzacje.FieldByName("ETAP").SetAsInteger(1);
    Autoryzacje.FieldByName("DATA_AUT").SetAsDateTime(klient_.Teraz());
    if (!ok) {
        Autoryzacje.FieldByName("POPRAWNE").SetAsString("N");
        Autoryzacje.FieldByName("BLAD").SetAsString(LeftChars(ostatniBlad_, 50));
    } else if (zwrocony != id) {
        Autoryzacje.FieldByName("POPRAWNE").SetAsString("N");
        Autoryzacje.FieldByName("BLAD").SetAsString(kBrakAutoryzacji);
    } else {
        // A confirmation that succeeds after a failed one clears the failure.
        Autoryzacje.FieldByName("POPRAWNE").SetAsString("T");
        Autoryzacje.FieldByName("BLAD").Clear();
    }
    AutoryzacjeZapisz();
    return ok;
}

void TdmE_autoryzacja::AutoryzacjeOtworz()
{
    const std::int64_t pacjent = dmPacjenci.Pacjenci ? dmPacjenci.Pacjenci->FieldByName("KLUCZ").AsInteger() : 0;
    Autoryzacje.QuickExecSQL({"SELECT * FROM Autoryzacje_pacjenta", "WHERE Pacjent = ? AND osoba = ?",
                              "ORDER BY Data_wn, Klucz"},
                             {}, {Variant(pacjent), Variant(klient_.Context().UserKey)});
    Autoryzacje.Last();
}

void TdmE_autoryzacja::AutoryzacjeAppend()
{
    if (!Autoryzacje.Active())
        AutoryzacjeOtworz();
    const std::int64_t klucz = FirstValue(query_, "SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN").AsInteger();
    if (klucz <= 0)
        throw Error("Nie można nadać klucza");
    Autoryzacje.Append();
    Autoryzacje.FieldByName("KLUCZ").SetAsInteger(klucz);
    Autoryzacje.FieldByName("PACJENT").SetAsInteger(dmPacjenci.Pacjenci->FieldByName("KLUCZ").AsInteger());
    Autoryzacje.FieldByName("DATA_WN").SetAsDateTime(klient_.Teraz());
    Autoryzacje.FieldByName("ETAP").SetAsInteger(0);
    Autoryzacje.FieldByName("OSOBA").SetAsInteger(klient_.Context().UserKey);
    Autoryzacje.FieldByName("POPRAWNE").SetAsString("T");
}

void TdmE_autoryzacja::AutoryzacjeZapisz()
{
    if (Autoryzacje.State() != TDataSetState::dsEdit && Autoryzacje.State() != TDataSetState::dsInsert)
        return;
    try {
        ModuleWork(system_, query_).Run([this] {
            Autoryzacje.Post();
            Autoryzacje.ApplyUpdates(0);
        });
    } catch (...) {
        Autoryzacje.CancelUpdates();
        throw;
    }
    Autoryzacje.MergeChangeLog();
}

void TdmE_autoryzacja::AutoryzacjeAnuluj()
{
    if (Autoryzacje.State() == TDataSetState::dsEdit || Autoryzacje.State() == TDataSetState::dsInsert)
        Autoryzacje.Cancel();
}

void TdmE_autoryzacja::AutoryzacjeWyczysc()
{
    if (Autoryzacje.Active())
        Autoryzacje.Close();
}

int SprawdzKontoIKP(TdmSystem& system, const P1Context& context, const UstawieniaKlientaZgodP1& ustawienia,
                    const PacjentP1& pacjent)
{
    try {
        TdmE_autoryzacja dm(system, context, ustawienia);
        dm.dmPacjenci = pacjent;
        bool ikp = false, mail = false, sms = false;
        const bool ok = dm.KanalyKomPacjenta(ikp, mail, sms, 0);
        return ok && ikp ? 1 : 0;
    } catch (const std::exception&) {
        return -1;
    }
}

} // namespace qel::p1
