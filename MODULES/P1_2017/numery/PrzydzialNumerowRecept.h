#pragma once
// The fund's prescription-number allocation file: a "komunikat" whose one
// "wniosek" names the provider, the doctor and the blocks ("bloczki") of
// numbers handed out. A typed view over the document: a missing child or
// attribute is made empty when first asked for; a plain text reads empty,
// an empty or absent integer and an empty text read by value ("pesel",
// "nr_prawa", "nr_recepty_od", "nr_recepty_do") fail as a conversion error.
// The program only reads such files; the writers are there for symmetry.
#include "QelXmlBinding.h"

#include <cstdint>
#include <string>

namespace qel {

class TXMLSwiadczeniodawcaType : public TXMLNode {
public:
    int32_t Get_kod() { return ReadInt32("kod"); }
    std::string Get_nazwa() { return ReadText("nazwa"); }
    std::string Get_nip() { return ReadText("nip"); }
    std::string Get_ulica() { return ReadText("ulica"); }
    std::string Get_miasto() { return ReadText("miasto"); }
    std::string Get_kod_poczt() { return ReadText("kod_poczt"); }
    std::string Get_poczta() { return ReadText("poczta"); }
    std::string Get_nr_umowy() { return ReadText("nr_umowy"); }
    void Set_kod(int32_t v) { WriteInt32("kod", v); }
    void Set_nazwa(const std::string& v) { WriteText("nazwa", v); }
    void Set_nip(const std::string& v) { WriteText("nip", v); }
    void Set_ulica(const std::string& v) { WriteText("ulica", v); }
    void Set_miasto(const std::string& v) { WriteText("miasto", v); }
    void Set_kod_poczt(const std::string& v) { WriteText("kod_poczt", v); }
    void Set_poczta(const std::string& v) { WriteText("poczta", v); }
    void Set_nr_umowy(const std::string& v) { WriteText("nr_umowy", v); }
};
using IXMLSwiadczeniodawcaType = TXMLSwiadczeniodawcaType;

class TXMLLekarzType : public TXMLNode {
public:
    int32_t Get_kod() { return ReadInt32("kod"); }
    std::string Get_pesel() { return xmlvalue::ToText(ReadText("pesel")); }
    std::string Get_nazwisko() { return ReadText("nazwisko"); }
    std::string Get_imiona() { return ReadText("imiona"); }
    std::string Get_nr_prawa() { return xmlvalue::ToText(ReadText("nr_prawa")); }
    void Set_kod(int32_t v) { WriteInt32("kod", v); }
    void Set_pesel(const std::string& v) { WriteText("pesel", v); }
    void Set_nazwisko(const std::string& v) { WriteText("nazwisko", v); }
    void Set_imiona(const std::string& v) { WriteText("imiona", v); }
    void Set_nr_prawa(const std::string& v) { WriteText("nr_prawa", v); }
};
using IXMLLekarzType = TXMLLekarzType;

class TXMLBloczkiType : public TXMLNode {
public:
    int32_t Get_lp_bloczka() { return ReadInt32("lp_bloczka"); }
    std::string Get_nr_recepty_od() { return xmlvalue::ToText(ReadText("nr_recepty_od")); }
    std::string Get_nr_recepty_do() { return xmlvalue::ToText(ReadText("nr_recepty_do")); }
    int32_t Get_liczba_recept() { return ReadInt32("liczba_recept"); }
    int32_t Get_offset() { return ReadInt32("offset"); }
    int32_t Get_offset_dlugosc() { return ReadInt32("offset-dlugosc"); }
    void Set_lp_bloczka(int32_t v) { WriteInt32("lp_bloczka", v); }
    void Set_nr_recepty_od(const std::string& v) { WriteText("nr_recepty_od", v); }
    void Set_nr_recepty_do(const std::string& v) { WriteText("nr_recepty_do", v); }
    void Set_liczba_recept(int32_t v) { WriteInt32("liczba_recept", v); }
    void Set_offset(int32_t v) { WriteInt32("offset", v); }
    void Set_offset_dlugosc(int32_t v) { WriteInt32("offset-dlugosc", v); }
};
using IXMLBloczkiType = TXMLBloczkiType;

// The blocks of a request in document order: Count, Items, Add, Insert.
class TXMLBloczkiTypeList : public TXMLBindingList<TXMLBloczkiType> {};
using IXMLBloczkiTypeList = TXMLBloczkiTypeList;

class TXMLWniosekType : public TXMLNode {
public:
    void AfterConstruction() override;
    int32_t Get_id() { return ReadInt32("id"); }
    int32_t Get_nr_wniosku() { return ReadInt32("nr_wniosku"); }
    std::string Get_typ() { return ReadText("typ"); }
    std::string Get_rodzaj() { return ReadText("rodzaj"); }
    int32_t Get_liczba_bloczkow() { return ReadInt32("liczba_bloczkow"); }
    std::string Get_data_transferu() { return ReadText("data_transferu"); }
    void Set_id(int32_t v) { WriteInt32("id", v); }
    void Set_nr_wniosku(int32_t v) { WriteInt32("nr_wniosku", v); }
    void Set_typ(const std::string& v) { WriteText("typ", v); }
    void Set_rodzaj(const std::string& v) { WriteText("rodzaj", v); }
    void Set_liczba_bloczkow(int32_t v) { WriteInt32("liczba_bloczkow", v); }
    void Set_data_transferu(const std::string& v) { WriteText("data_transferu", v); }
    TXMLSwiadczeniodawcaType* Get_swiadczeniodawca() { return ChildAs<TXMLSwiadczeniodawcaType>("swiadczeniodawca"); }
    TXMLLekarzType* Get_lekarz() { return ChildAs<TXMLLekarzType>("lekarz"); }
    TXMLBloczkiTypeList* Get_bloczki() { return FBloczki; }

private:
    TXMLBloczkiTypeList* FBloczki = nullptr;
};
using IXMLWniosekType = TXMLWniosekType;

class TXMLKomunikatType : public TXMLNode {
public:
    void AfterConstruction() override;
    std::string Get_typ() { return ReadText("typ"); }
    std::string Get_wersja() { return ReadText("wersja"); }
    std::string Get_id_odb() { return ReadText("id-odb"); }
    int32_t Get_id_nad() { return ReadInt32("id-nad"); }
    std::string Get_id_inst_nad() { return ReadText("id-inst-nad"); }
    std::string Get_stan_na() { return ReadText("stan-na"); }
    int32_t Get_nr_gen() { return ReadInt32("nr-gen"); }
    std::string Get_czas_gen() { return ReadText("czas-gen"); }
    void Set_typ(const std::string& v) { WriteText("typ", v); }
    void Set_wersja(const std::string& v) { WriteText("wersja", v); }
    void Set_id_odb(const std::string& v) { WriteText("id-odb", v); }
    void Set_id_nad(int32_t v) { WriteInt32("id-nad", v); }
    void Set_id_inst_nad(const std::string& v) { WriteText("id-inst-nad", v); }
    void Set_stan_na(const std::string& v) { WriteText("stan-na", v); }
    void Set_nr_gen(int32_t v) { WriteInt32("nr-gen", v); }
    void Set_czas_gen(const std::string& v) { WriteText("czas-gen", v); }
    TXMLWniosekType* Get_wniosek() { return ChildAs<TXMLWniosekType>("wniosek"); }
};
using IXMLKomunikatType = TXMLKomunikatType;

// The typed root of a loaded document; an empty "komunikat" root is made
// when the document has none. A document of another root fails to bind.
TXMLKomunikatType* KomunikatZDokumentu(TXMLDocument& dokument);

} // namespace qel
