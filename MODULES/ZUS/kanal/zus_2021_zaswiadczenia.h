#pragma once
// The records and operations of the ZUS channel's certificate lists and
// details, print-form statuses, related and similar certificates, PR-4
// requests and their validation and sending. Included through zus_2021.h.
#include "zus_2021_rejestry.h"

#include <memory>
#include <string>
#include <vector>

namespace qel::zus {

// ---- Records of the certificate lists, details and requests ----------------------

struct docTypeRef_ZaswiadczenieLekarskie {
    QEL_ZUS_TYP(docTypeRef_ZaswiadczenieLekarskie);
    Opcjonalne<std::string> PeselUbezpieczonego, PaszportUbezpieczonego, ImieUbezpieczonego, NazwiskoUbezpieczonego,
        NiezdolnoscDoPracyOd, NiezdolnoscDoPracyDo;
    Opcjonalne<std::int64_t> LiczbaDniPobytuWSzpitalu;
    Opcjonalne<std::string> PobytWSzpitaluOd, PobytWSzpitaluDo;
    Opcjonalne<KodyPokrewienstwaEnumeracja> KodPokrewienstwa;
    Opcjonalne<std::string> DataUrodzeniaOsobySpokrewnionej, IdentyfikatorPlatnika, TypIdentyfikatoraPlatnika,
        StatystycznyNumerChoroby, NpwzLekarza, ImieLekarza, NazwiskoLekarza, StatusZla, DataWystawieniaZla, SeriaZla,
        NumerZla, ImieAsystenta, NazwiskoAsystenta;
    template <class V> void Pola(V& v)
    {
        v.Pole("PeselUbezpieczonego", PeselUbezpieczonego); v.Pole("PaszportUbezpieczonego", PaszportUbezpieczonego);
        v.Pole("ImieUbezpieczonego", ImieUbezpieczonego); v.Pole("NazwiskoUbezpieczonego", NazwiskoUbezpieczonego);
        v.Pole("NiezdolnoscDoPracyOd", NiezdolnoscDoPracyOd); v.Pole("NiezdolnoscDoPracyDo", NiezdolnoscDoPracyDo);
        v.Pole("LiczbaDniPobytuWSzpitalu", LiczbaDniPobytuWSzpitalu); v.Pole("PobytWSzpitaluOd", PobytWSzpitaluOd);
        v.Pole("PobytWSzpitaluDo", PobytWSzpitaluDo); v.Pole("KodPokrewienstwa", KodPokrewienstwa);
        v.Pole("DataUrodzeniaOsobySpokrewnionej", DataUrodzeniaOsobySpokrewnionej);
        v.Pole("IdentyfikatorPlatnika", IdentyfikatorPlatnika); v.Pole("TypIdentyfikatoraPlatnika", TypIdentyfikatoraPlatnika);
        v.Pole("StatystycznyNumerChoroby", StatystycznyNumerChoroby); v.Pole("NpwzLekarza", NpwzLekarza);
        v.Pole("ImieLekarza", ImieLekarza); v.Pole("NazwiskoLekarza", NazwiskoLekarza); v.Pole("StatusZla", StatusZla);
        v.Pole("DataWystawieniaZla", DataWystawieniaZla); v.Pole("SeriaZla", SeriaZla); v.Pole("NumerZla", NumerZla);
        v.Pole("ImieAsystenta", ImieAsystenta); v.Pole("NazwiskoAsystenta", NazwiskoAsystenta);
    }
};
struct docTypeRef_ZaswiadczenieLekarskieDanePelne {
    QEL_ZUS_TYP(docTypeRef_ZaswiadczenieLekarskieDanePelne);
    Opcjonalne<std::string> PeselUbezpieczonego, PaszportUbezpieczonego;
    std::string MiejsceUbezpieczenia;
    std::string ImieUbezpieczonego;
    std::string NazwiskoUbezpieczonego;
    Opcjonalne<std::string> Ulica, NrDomu, NrLokalu, KodPocztowy, Miejscowosc;
    Opcjonalne<XsdDate> DataUrodzeniaUbezpieczonego;
    XsdDate NiezdolnoscDoPracyOd = 0;
    XsdDate NiezdolnoscDoPracyDo = 0;
    Opcjonalne<XsdDate> PobytWSzpitaluOd, PobytWSzpitaluDo;
    Opcjonalne<KodyPokrewienstwaEnumeracja> KodPokrewienstwa;
    Opcjonalne<XsdDate> DataUrodzeniaOsobySpokrewnionej;
    Opcjonalne<std::string> IdentyfikatorPlatnika, TypIdentyfikatoraPlatnika, StatystycznyNumerChoroby,
        KodChorobyPierwszy, KodChorobyDrugi, KodChorobyTrzeci, KodChorobyCzwarty, KodChorobyPiaty, WskazanieLekarskie;
    Opcjonalne<bool> PobytStacjonarnyZoz;
    std::string NpwzLekarza;
    std::string NazwiskoLekarza;
    std::string ImieLekarza;
    Opcjonalne<std::string> PwdlNip, PwdlNazwaSkrocona, PwdlKodPocztowy, PwdlMiejscowosc, PwdlUlica, PwdlNrDomu,
        PwdlNrLokalu;
    std::string StatusZla;
    XsdDate DataWystawieniaZla = 0;
    std::string SeriaZla;
    std::string NumerZla;
    Opcjonalne<zus::UzasadnienieZaswiadczeniaWstecznego> UzasadnienieZaswiadczeniaWstecznego;
    Opcjonalne<bool> UkryteDlaPlatnika;
    Opcjonalne<std::string> KodPrzyczynyAnulowania, ImieAsystenta, NazwiskoAsystenta, ZagranicznyKodPocztowy,
        NazwaPanstwa, KodPanstwa;
    template <class V> void Pola(V& v)
    {
        v.Pole("PeselUbezpieczonego", PeselUbezpieczonego); v.Pole("PaszportUbezpieczonego", PaszportUbezpieczonego);
        v.Pole("MiejsceUbezpieczenia", MiejsceUbezpieczenia); v.Pole("ImieUbezpieczonego", ImieUbezpieczonego);
        v.Pole("NazwiskoUbezpieczonego", NazwiskoUbezpieczonego); v.Pole("Ulica", Ulica); v.Pole("NrDomu", NrDomu);
        v.Pole("NrLokalu", NrLokalu); v.Pole("KodPocztowy", KodPocztowy); v.Pole("Miejscowosc", Miejscowosc);
        v.Pole("DataUrodzeniaUbezpieczonego", DataUrodzeniaUbezpieczonego); v.Pole("NiezdolnoscDoPracyOd", NiezdolnoscDoPracyOd);
        v.Pole("NiezdolnoscDoPracyDo", NiezdolnoscDoPracyDo); v.Pole("PobytWSzpitaluOd", PobytWSzpitaluOd);
        v.Pole("PobytWSzpitaluDo", PobytWSzpitaluDo); v.Pole("KodPokrewienstwa", KodPokrewienstwa);
        v.Pole("DataUrodzeniaOsobySpokrewnionej", DataUrodzeniaOsobySpokrewnionej);
        v.Pole("IdentyfikatorPlatnika", IdentyfikatorPlatnika); v.Pole("TypIdentyfikatoraPlatnika", TypIdentyfikatoraPlatnika);
        v.Pole("StatystycznyNumerChoroby", StatystycznyNumerChoroby); v.Pole("KodChorobyPierwszy", KodChorobyPierwszy);
        v.Pole("KodChorobyDrugi", KodChorobyDrugi); v.Pole("KodChorobyTrzeci", KodChorobyTrzeci);
        v.Pole("KodChorobyCzwarty", KodChorobyCzwarty); v.Pole("KodChorobyPiaty", KodChorobyPiaty);
        v.Pole("WskazanieLekarskie", WskazanieLekarskie); v.Pole("PobytStacjonarnyZoz", PobytStacjonarnyZoz);
        v.Pole("NpwzLekarza", NpwzLekarza); v.Pole("NazwiskoLekarza", NazwiskoLekarza); v.Pole("ImieLekarza", ImieLekarza);
        v.Pole("PwdlNip", PwdlNip); v.Pole("PwdlNazwaSkrocona", PwdlNazwaSkrocona); v.Pole("PwdlKodPocztowy", PwdlKodPocztowy);
        v.Pole("PwdlMiejscowosc", PwdlMiejscowosc); v.Pole("PwdlUlica", PwdlUlica); v.Pole("PwdlNrDomu", PwdlNrDomu);
        v.Pole("PwdlNrLokalu", PwdlNrLokalu); v.Pole("StatusZla", StatusZla); v.Pole("DataWystawieniaZla", DataWystawieniaZla);
        v.Pole("SeriaZla", SeriaZla); v.Pole("NumerZla", NumerZla);
        v.Pole("UzasadnienieZaswiadczeniaWstecznego", UzasadnienieZaswiadczeniaWstecznego);
        v.Pole("UkryteDlaPlatnika", UkryteDlaPlatnika); v.Pole("KodPrzyczynyAnulowania", KodPrzyczynyAnulowania);
        v.Pole("ImieAsystenta", ImieAsystenta); v.Pole("NazwiskoAsystenta", NazwiskoAsystenta);
        v.Pole("ZagranicznyKodPocztowy", ZagranicznyKodPocztowy); v.Pole("NazwaPanstwa", NazwaPanstwa);
        v.Pole("KodPanstwa", KodPanstwa);
    }
};
struct docTypeRef_ZaswiadczenieLekarskieKsiKorygujace {
    QEL_ZUS_TYP(docTypeRef_ZaswiadczenieLekarskieKsiKorygujace);
    Opcjonalne<std::string> IdentyfikatorUbezpieczonego;
    Opcjonalne<TypIdUbezpieczonegoEnumeracja> TypIdentyfikatoraUbezpieczonego;
    Opcjonalne<std::string> ImieUbezpieczonego, NazwiskoUbezpieczonego, Ulica, NrDomu, NrLokalu, KodPocztowy,
        Miejscowosc;
    Opcjonalne<XsdDate> DataUrodzeniaUbezpieczonego, DataUstaniaNiezdolnosciDoPracy;
    Opcjonalne<std::string> NazwaTjo, IdentyfikatorPlatnika, TypIdentyfikatoraPlatnika, SeriaNumerZla;
    Opcjonalne<XsdDate> DataWystawieniaZlaKorygujacego;
    Opcjonalne<std::string> ImieAsystenta, NazwiskoAsystenta;
    template <class V> void Pola(V& v)
    {
        v.Pole("IdentyfikatorUbezpieczonego", IdentyfikatorUbezpieczonego);
        v.Pole("TypIdentyfikatoraUbezpieczonego", TypIdentyfikatoraUbezpieczonego);
        v.Pole("ImieUbezpieczonego", ImieUbezpieczonego); v.Pole("NazwiskoUbezpieczonego", NazwiskoUbezpieczonego);
        v.Pole("Ulica", Ulica); v.Pole("NrDomu", NrDomu); v.Pole("NrLokalu", NrLokalu); v.Pole("KodPocztowy", KodPocztowy);
        v.Pole("Miejscowosc", Miejscowosc); v.Pole("DataUrodzeniaUbezpieczonego", DataUrodzeniaUbezpieczonego);
        v.Pole("DataUstaniaNiezdolnosciDoPracy", DataUstaniaNiezdolnosciDoPracy); v.Pole("NazwaTjo", NazwaTjo);
        v.Pole("IdentyfikatorPlatnika", IdentyfikatorPlatnika); v.Pole("TypIdentyfikatoraPlatnika", TypIdentyfikatoraPlatnika);
        v.Pole("SeriaNumerZla", SeriaNumerZla); v.Pole("DataWystawieniaZlaKorygujacego", DataWystawieniaZlaKorygujacego);
        v.Pole("ImieAsystenta", ImieAsystenta); v.Pole("NazwiskoAsystenta", NazwiskoAsystenta);
    }
};
struct docTypeRef_StatusDruku {
    QEL_ZUS_TYP(docTypeRef_StatusDruku);
    std::string SeriaNumer;
    StatusDrukuEnumeracja Status{};
    template <class V> void Pola(V& v) { v.Pole("SeriaNumer", SeriaNumer); v.Pole("Status", Status); }
};
struct docTypeRef_PowiazaneZla {
    QEL_ZUS_TYP(docTypeRef_PowiazaneZla);
    std::string Seria, Numer, StatusPrzetwarzania, DataWystawienia, IdentyfikatorPlatnika, TypIdentyfikatoraPlatnika;
    Opcjonalne<std::string> ImieAsystenta, NazwiskoAsystenta;
    template <class V> void Pola(V& v)
    {
        v.Pole("Seria", Seria); v.Pole("Numer", Numer); v.Pole("StatusPrzetwarzania", StatusPrzetwarzania);
        v.Pole("DataWystawienia", DataWystawienia); v.Pole("IdentyfikatorPlatnika", IdentyfikatorPlatnika);
        v.Pole("TypIdentyfikatoraPlatnika", TypIdentyfikatoraPlatnika); v.Pole("ImieAsystenta", ImieAsystenta);
        v.Pole("NazwiskoAsystenta", NazwiskoAsystenta);
    }
};
struct docTypeRef_DanePlatnika {
    QEL_ZUS_TYP(docTypeRef_DanePlatnika);
    std::string IdentyfikatorPlatnika;
    std::string TypIdentyfikatoraPlatnika;
    template <class V> void Pola(V& v)
    {
        v.Pole("IdentyfikatorPlatnika", IdentyfikatorPlatnika); v.Pole("TypIdentyfikatoraPlatnika", TypIdentyfikatoraPlatnika);
    }
};
struct docTypeRef_DaneZla {
    QEL_ZUS_TYP(docTypeRef_DaneZla);
    zus::Data DataWystawieniaZla;
    Opcjonalne<zus::Pesel2> PeselUbezpieczonego;
    Opcjonalne<zus::ID> PaszportUbezpieczonego;
    zus::Data NiezdolnoscDoPracyOd;
    zus::Data NiezdolnoscDoPracyDo;
    Opcjonalne<zus::Data> PobytWSzpitaluOd, PobytWSzpitaluDo;
    Opcjonalne<std::string> PobytWStacjonarnymZoz, WskazanieLekarskie, StatystycznyNumerChoroby, KodPokrewienstwa;
    Opcjonalne<zus::Data> DataUrodzeniaOsobySpokrewnionej;
    Opcjonalne<std::string> KodChorobyPierwszy, KodChorobyDrugi, KodChorobyTrzeci, KodChorobyCzwarty, KodChorobyPiaty;
    std::vector<docTypeRef_DanePlatnika> DanePlatnika;
    template <class V> void Pola(V& v)
    {
        v.Pole("DataWystawieniaZla", DataWystawieniaZla); v.Pole("PeselUbezpieczonego", PeselUbezpieczonego);
        v.Pole("PaszportUbezpieczonego", PaszportUbezpieczonego); v.Pole("NiezdolnoscDoPracyOd", NiezdolnoscDoPracyOd);
        v.Pole("NiezdolnoscDoPracyDo", NiezdolnoscDoPracyDo); v.Pole("PobytWSzpitaluOd", PobytWSzpitaluOd);
        v.Pole("PobytWSzpitaluDo", PobytWSzpitaluDo); v.Pole("PobytWStacjonarnymZoz", PobytWStacjonarnymZoz);
        v.Pole("WskazanieLekarskie", WskazanieLekarskie); v.Pole("StatystycznyNumerChoroby", StatystycznyNumerChoroby);
        v.Pole("KodPokrewienstwa", KodPokrewienstwa); v.Pole("DataUrodzeniaOsobySpokrewnionej", DataUrodzeniaOsobySpokrewnionej);
        v.Pole("KodChorobyPierwszy", KodChorobyPierwszy); v.Pole("KodChorobyDrugi", KodChorobyDrugi);
        v.Pole("KodChorobyTrzeci", KodChorobyTrzeci); v.Pole("KodChorobyCzwarty", KodChorobyCzwarty);
        v.Pole("KodChorobyPiaty", KodChorobyPiaty); v.Pole("DanePlatnika", DanePlatnika);
    }
};
// Most fields may come nil: they read empty then.
struct docTypeRef_ZlaPodobne {
    QEL_ZUS_TYP(docTypeRef_ZlaPodobne);
    std::string Wynik;
    Opcjonalne<std::string> PeselUbezpieczonego, PaszportUbezpieczonego, ImieUbezpieczonego, NazwiskoUbezpieczonego;
    Opcjonalne<XsdDate> NiezdolnoscDoPracyOd, NiezdolnoscDoPracyDo, PobytWSzpitaluOd, PobytWSzpitaluDo;
    Opcjonalne<std::string> LiczbaDniPobytuWSzpitalu, KodPokrewienstwa;
    Opcjonalne<XsdDate> DataUrodzeniaOsobySpokrewnionej;
    Opcjonalne<std::string> IdentyfikatorPlatnika, TypIdentyfikatoraPlatnika, StatystycznyNumerChoroby, NpwzLekarza,
        NazwiskoLekarza, ImieLekarza, StatusZla;
    Opcjonalne<XsdDate> DataWystawieniaZla;
    Opcjonalne<std::string> SeriaZla, NumerZla, KodChorobyPierwszy, KodChorobyDrugi, KodChorobyTrzeci,
        KodChorobyCzwarty, KodChorobyPiaty, WskazanieLekarskie;
    std::string StatusPrzetwarzania;
    Opcjonalne<std::string> KodPrzyczynyAnulowania;
    template <class V> void Pola(V& v)
    {
        v.Pole("Wynik", Wynik); v.Pole("PeselUbezpieczonego", PeselUbezpieczonego);
        v.Pole("PaszportUbezpieczonego", PaszportUbezpieczonego); v.Pole("ImieUbezpieczonego", ImieUbezpieczonego);
        v.Pole("NazwiskoUbezpieczonego", NazwiskoUbezpieczonego); v.Pole("NiezdolnoscDoPracyOd", NiezdolnoscDoPracyOd);
        v.Pole("NiezdolnoscDoPracyDo", NiezdolnoscDoPracyDo); v.Pole("PobytWSzpitaluOd", PobytWSzpitaluOd);
        v.Pole("PobytWSzpitaluDo", PobytWSzpitaluDo); v.Pole("LiczbaDniPobytuWSzpitalu", LiczbaDniPobytuWSzpitalu);
        v.Pole("KodPokrewienstwa", KodPokrewienstwa); v.Pole("DataUrodzeniaOsobySpokrewnionej", DataUrodzeniaOsobySpokrewnionej);
        v.Pole("IdentyfikatorPlatnika", IdentyfikatorPlatnika); v.Pole("TypIdentyfikatoraPlatnika", TypIdentyfikatoraPlatnika);
        v.Pole("StatystycznyNumerChoroby", StatystycznyNumerChoroby); v.Pole("NpwzLekarza", NpwzLekarza);
        v.Pole("NazwiskoLekarza", NazwiskoLekarza); v.Pole("ImieLekarza", ImieLekarza); v.Pole("StatusZla", StatusZla);
        v.Pole("DataWystawieniaZla", DataWystawieniaZla); v.Pole("SeriaZla", SeriaZla); v.Pole("NumerZla", NumerZla);
        v.Pole("KodChorobyPierwszy", KodChorobyPierwszy); v.Pole("KodChorobyDrugi", KodChorobyDrugi);
        v.Pole("KodChorobyTrzeci", KodChorobyTrzeci); v.Pole("KodChorobyCzwarty", KodChorobyCzwarty);
        v.Pole("KodChorobyPiaty", KodChorobyPiaty); v.Pole("WskazanieLekarskie", WskazanieLekarskie);
        v.Pole("StatusPrzetwarzania", StatusPrzetwarzania); v.Pole("KodPrzyczynyAnulowania", KodPrzyczynyAnulowania);
    }
};
struct docTypeRef_WniosekPr4 {
    QEL_ZUS_TYP(docTypeRef_WniosekPr4);
    std::string DataWystawienia, NumerStatystycznyChoroby, NpwzLekarza, ImieLekarza, NazwiskoLekarza;
    template <class V> void Pola(V& v)
    {
        v.Pole("DataWystawienia", DataWystawienia); v.Pole("NumerStatystycznyChoroby", NumerStatystycznyChoroby);
        v.Pole("NpwzLekarza", NpwzLekarza); v.Pole("ImieLekarza", ImieLekarza); v.Pole("NazwiskoLekarza", NazwiskoLekarza);
    }
};

struct pobierzListeZlaUbezpieczonego2 {
    QEL_ZUS_TYP(pobierzListeZlaUbezpieczonego2);
    zus::ID IdSesji;
    std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony;
    std::unique_ptr<docTypeRef_Stronicowanie> Stronicowanie;
    Opcjonalne<docTypeRef_ZaswiadczenieLekarskieKsiSortowanie> Sortowanie;
    Opcjonalne<std::unique_ptr<docTypeRef_ZaswiadczenieLekarskieKsiFiltrowanie>> Filtrowanie;
    zus::KontekstDostepu KontekstDostepu{};
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("Ubezpieczony", Ubezpieczony); v.Pole("Stronicowanie", Stronicowanie);
        v.Pole("Sortowanie", Sortowanie); v.Pole("Filtrowanie", Filtrowanie); v.Pole("KontekstDostepu", KontekstDostepu);
    }
};
QEL_ZUS_ELEMENT(pobierzListeZlaUbezpieczonego)
struct pobierzListeZlaUbezpieczonegoResponse2 {
    QEL_ZUS_TYP(pobierzListeZlaUbezpieczonegoResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    Opcjonalne<std::int64_t> LiczbaWszystkichRekordow;
    Opcjonalne<std::vector<docTypeRef_ZaswiadczenieLekarskie>> ZaswiadczenieLekarskie;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("LiczbaWszystkichRekordow", LiczbaWszystkichRekordow);
        v.Pole("ZaswiadczenieLekarskie", ZaswiadczenieLekarskie);
    }
};
QEL_ZUS_ELEMENT(pobierzListeZlaUbezpieczonegoResponse)

struct pobierzListePrzetworzonychZlaLekarza2 {
    QEL_ZUS_TYP(pobierzListePrzetworzonychZlaLekarza2);
    zus::ID IdSesji;
    std::unique_ptr<docTypeRef_Stronicowanie> Stronicowanie;
    Opcjonalne<docTypeRef_ZaswiadczenieLekarskieKsiSortowanie> Sortowanie;
    Opcjonalne<std::unique_ptr<docTypeRef_ZaswiadczenieLekarskieKsiFiltrowanie>> Filtrowanie;
    zus::KontekstDostepu KontekstDostepu{};
    Opcjonalne<zus::NIP> NipPlacowki;
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("Stronicowanie", Stronicowanie); v.Pole("Sortowanie", Sortowanie);
        v.Pole("Filtrowanie", Filtrowanie); v.Pole("KontekstDostepu", KontekstDostepu); v.Pole("NipPlacowki", NipPlacowki);
    }
};
QEL_ZUS_ELEMENT(pobierzListePrzetworzonychZlaLekarza)
struct pobierzListePrzetworzonychZlaLekarzaResponse2 {
    QEL_ZUS_TYP(pobierzListePrzetworzonychZlaLekarzaResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    Opcjonalne<std::int64_t> LiczbaWszystkichRekordow;
    Opcjonalne<std::vector<docTypeRef_ZaswiadczenieLekarskie>> ZaswiadczenieLekarskie;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("LiczbaWszystkichRekordow", LiczbaWszystkichRekordow);
        v.Pole("ZaswiadczenieLekarskie", ZaswiadczenieLekarskie);
    }
};
QEL_ZUS_ELEMENT(pobierzListePrzetworzonychZlaLekarzaResponse)

struct pobierzListeBiezacychZlaLekarza2 {
    QEL_ZUS_TYP(pobierzListeBiezacychZlaLekarza2);
    zus::ID IdSesji;
    std::unique_ptr<docTypeRef_Stronicowanie> Stronicowanie;
    Opcjonalne<docTypeRef_ZaswiadczenieLekarskiePueSortowanie> Sortowanie;
    Opcjonalne<std::unique_ptr<docTypeRef_ZaswiadczenieLekarskiePueFiltrowanie>> Filtrowanie;
    zus::KontekstDostepu KontekstDostepu{};
    Opcjonalne<zus::NIP> NipPlacowki;
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("Stronicowanie", Stronicowanie); v.Pole("Sortowanie", Sortowanie);
        v.Pole("Filtrowanie", Filtrowanie); v.Pole("KontekstDostepu", KontekstDostepu); v.Pole("NipPlacowki", NipPlacowki);
    }
};
QEL_ZUS_ELEMENT(pobierzListeBiezacychZlaLekarza)
struct pobierzListeBiezacychZlaLekarzaResponse2 {
    QEL_ZUS_TYP(pobierzListeBiezacychZlaLekarzaResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    Opcjonalne<std::int64_t> LiczbaWszystkichRekordow;
    Opcjonalne<std::vector<docTypeRef_ZaswiadczenieLekarskie>> ZaswiadczenieLekarskie;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("LiczbaWszystkichRekordow", LiczbaWszystkichRekordow);
        v.Pole("ZaswiadczenieLekarskie", ZaswiadczenieLekarskie);
    }
};
QEL_ZUS_ELEMENT(pobierzListeBiezacychZlaLekarzaResponse)

struct pobierzSzczegolyZlaBiezace2 {
    QEL_ZUS_TYP(pobierzSzczegolyZlaBiezace2);
    zus::ID IdSesji;
    std::unique_ptr<docTypeRef_SeriaNumerZla> SeriaNumerZla;
    zus::KontekstDostepu KontekstDostepu{};
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("SeriaNumerZla", SeriaNumerZla); v.Pole("KontekstDostepu", KontekstDostepu);
    }
};
QEL_ZUS_ELEMENT(pobierzSzczegolyZlaBiezace)
struct pobierzSzczegolyZlaBiezaceResponse2 {
    QEL_ZUS_TYP(pobierzSzczegolyZlaBiezaceResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    Opcjonalne<std::unique_ptr<docTypeRef_ZaswiadczenieLekarskieDanePelne>> ZaswiadczenieBiezaceSzczegoly;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("ZaswiadczenieBiezaceSzczegoly", ZaswiadczenieBiezaceSzczegoly);
    }
};
QEL_ZUS_ELEMENT(pobierzSzczegolyZlaBiezaceResponse)

struct pobierzSzczegolyZlaPrzetworzone2 {
    QEL_ZUS_TYP(pobierzSzczegolyZlaPrzetworzone2);
    zus::ID IdSesji;
    std::unique_ptr<docTypeRef_SeriaNumerZla> SeriaNumerZla;
    zus::KontekstDostepu KontekstDostepu{};
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("SeriaNumerZla", SeriaNumerZla); v.Pole("KontekstDostepu", KontekstDostepu);
    }
};
QEL_ZUS_ELEMENT(pobierzSzczegolyZlaPrzetworzone)
struct pobierzSzczegolyZlaPrzetworzoneResponse2 {
    QEL_ZUS_TYP(pobierzSzczegolyZlaPrzetworzoneResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    Opcjonalne<std::unique_ptr<docTypeRef_ZaswiadczenieLekarskieDanePelne>> ZaswiadczeniePrzetworzoneSzczegoly;
    Opcjonalne<std::unique_ptr<docTypeRef_ZaswiadczenieLekarskieKsiKorygujace>> ZaswiadczenieLekarskieKorygujace;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("ZaswiadczeniePrzetworzoneSzczegoly", ZaswiadczeniePrzetworzoneSzczegoly);
        v.Pole("ZaswiadczenieLekarskieKorygujace", ZaswiadczenieLekarskieKorygujace);
    }
};
QEL_ZUS_ELEMENT(pobierzSzczegolyZlaPrzetworzoneResponse)

struct pobierzStatusyDrukowZla2 {
    QEL_ZUS_TYP(pobierzStatusyDrukowZla2);
    zus::ID IdSesji;
    std::unique_ptr<docTypeRef_Stronicowanie> Stronicowanie;
    Opcjonalne<docTypeRef_DrukZlaSortowanie> Sortowanie;
    Opcjonalne<std::unique_ptr<docTypeRef_DrukZlaFiltrowanie>> Filtrowanie;
    Opcjonalne<zus::NIP> NipPlacowki;
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("Stronicowanie", Stronicowanie); v.Pole("Sortowanie", Sortowanie);
        v.Pole("Filtrowanie", Filtrowanie); v.Pole("NipPlacowki", NipPlacowki);
    }
};
QEL_ZUS_ELEMENT(pobierzStatusyDrukowZla)
struct pobierzStatusyDrukowZlaResponse2 {
    QEL_ZUS_TYP(pobierzStatusyDrukowZlaResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    Opcjonalne<std::vector<docTypeRef_StatusDruku>> StatusDruku;
    Opcjonalne<std::string> LiczbaWszystkichRekordow;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("StatusDruku", StatusDruku);
        v.Pole("LiczbaWszystkichRekordow", LiczbaWszystkichRekordow);
    }
};
QEL_ZUS_ELEMENT(pobierzStatusyDrukowZlaResponse)

struct pobierzListePowiazanychZla2 {
    QEL_ZUS_TYP(pobierzListePowiazanychZla2);
    zus::ID IdSesji;
    std::unique_ptr<docTypeRef_SeriaNumerZla> Zla;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("Zla", Zla); }
};
QEL_ZUS_ELEMENT(pobierzListePowiazanychZla)
struct pobierzListePowiazanychZlaResponse2 {
    QEL_ZUS_TYP(pobierzListePowiazanychZlaResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    Opcjonalne<std::vector<docTypeRef_PowiazaneZla>> PowiazaneZla;
    Opcjonalne<std::int64_t> LiczbaPowiazanychZla;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("PowiazaneZla", PowiazaneZla); v.Pole("LiczbaPowiazanychZla", LiczbaPowiazanychZla);
    }
};
QEL_ZUS_ELEMENT(pobierzListePowiazanychZlaResponse)

struct pobierzListeZlaPodobnych2 {
    QEL_ZUS_TYP(pobierzListeZlaPodobnych2);
    zus::ID IdSesji;
    std::unique_ptr<docTypeRef_DaneZla> DaneZla;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("DaneZla", DaneZla); }
};
QEL_ZUS_ELEMENT(pobierzListeZlaPodobnych)
struct pobierzListeZlaPodobnychResponse2 {
    QEL_ZUS_TYP(pobierzListeZlaPodobnychResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    std::vector<docTypeRef_ZlaPodobne> ZaswiadczenieLekarskie;
    std::string LiczbaZlaPodobnych;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("ZaswiadczenieLekarskie", ZaswiadczenieLekarskie);
        v.Pole("LiczbaZlaPodobnych", LiczbaZlaPodobnych);
    }
};
QEL_ZUS_ELEMENT(pobierzListeZlaPodobnychResponse)

struct pobierzListePr4Ubezpieczonego2 {
    QEL_ZUS_TYP(pobierzListePr4Ubezpieczonego2);
    zus::ID IdSesji;
    std::unique_ptr<docTypeRef_Stronicowanie> Stronicowanie;
    std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony;
    Opcjonalne<zus::Data> DataOd;
    Opcjonalne<zus::Data> DataDo;
    zus::KontekstDostepu KontekstDostepu{};
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("Stronicowanie", Stronicowanie); v.Pole("Ubezpieczony", Ubezpieczony);
        v.Pole("DataOd", DataOd); v.Pole("DataDo", DataDo); v.Pole("KontekstDostepu", KontekstDostepu);
    }
};
QEL_ZUS_ELEMENT(pobierzListePr4Ubezpieczonego)
struct pobierzListePr4UbezpieczonegoResponse2 {
    QEL_ZUS_TYP(pobierzListePr4UbezpieczonegoResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    Opcjonalne<std::vector<docTypeRef_WniosekPr4>> WniosekPr4;
    Opcjonalne<std::int64_t> LiczbaWszystkichRekordow;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("WniosekPr4", WniosekPr4);
        v.Pole("LiczbaWszystkichRekordow", LiczbaWszystkichRekordow);
    }
};
QEL_ZUS_ELEMENT(pobierzListePr4UbezpieczonegoResponse)

struct walidujWniosek2 {
    QEL_ZUS_TYP(walidujWniosek2);
    zus::ID IdSesji;
    std::string DokumentXml;
    RodzajWnioskuEnumeracja TypDokumentu{};
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("DokumentXml", DokumentXml); v.Pole("TypDokumentu", TypDokumentu);
    }
};
QEL_ZUS_ELEMENT(walidujWniosek)
struct walidujWniosekResponse2 {
    QEL_ZUS_TYP(walidujWniosekResponse2);
    std::unique_ptr<docTypeRef_Rezultat2> Rezultat;
    Opcjonalne<std::unique_ptr<docTypeRef_RezultatWalidacji2>> RezultatWalidacji;
    template <class V> void Pola(V& v) { v.Pole("Rezultat", Rezultat); v.Pole("RezultatWalidacji", RezultatWalidacji); }
};
QEL_ZUS_ELEMENT(walidujWniosekResponse)

struct wyslijWniosek2 {
    QEL_ZUS_TYP(wyslijWniosek2);
    zus::ID IdSesji;
    std::string DokumentXml;
    RodzajWnioskuEnumeracja TypDokumentu{};
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("DokumentXml", DokumentXml); v.Pole("TypDokumentu", TypDokumentu);
    }
};
QEL_ZUS_ELEMENT(wyslijWniosek)
struct wyslijWniosekResponse2 {
    QEL_ZUS_TYP(wyslijWniosekResponse2);
    std::unique_ptr<docTypeRef_Rezultat2> Rezultat;
    Opcjonalne<std::unique_ptr<docTypeRef_RezultatWalidacji2>> RezultatWalidacji;
    Opcjonalne<std::string> WynikWyslania;
    Opcjonalne<std::unique_ptr<docTypeRef_UPP2>> UtworzoneUPP;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("RezultatWalidacji", RezultatWalidacji); v.Pole("WynikWyslania", WynikWyslania);
        v.Pole("UtworzoneUPP", UtworzoneUPP);
    }
};
QEL_ZUS_ELEMENT(wyslijWniosekResponse)

} // namespace qel::zus
