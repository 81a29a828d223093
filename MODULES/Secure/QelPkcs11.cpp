// The engine interface of OpenSSL 3 is marked deprecated; the pkcs11 engine
// is still the packaged way to reach a token's key.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "QelPkcs11.h"

#include "QelErrors.h"
#include "QelPasswordHash.h"
#include "QelUserInteraction.h"

#include <p11-kit/p11-kit.h>
#include <p11-kit/pkcs11.h>

#include <openssl/engine.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <map>
#include <mutex>

namespace qel {

namespace {

std::string Trimmed(const unsigned char* p, std::size_t n)
{
    std::string s(reinterpret_cast<const char*>(p), n);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.pop_back();
    return s;
}

// A loaded and initialised module for the time of one listing.
class Module {
public:
    explicit Module(const std::string& path)
    {
        f_ = p11_kit_module_load(path.c_str(), P11_KIT_MODULE_UNMANAGED);
        if (f_ == nullptr)
            return;
        const CK_RV rv = p11_kit_module_initialize(f_);
        // The engine may hold the same module open: then it is not ours to end.
        owned_ = rv == CKR_OK;
        if (rv != CKR_OK && rv != CKR_CRYPTOKI_ALREADY_INITIALIZED) {
            p11_kit_module_release(f_);
            f_ = nullptr;
        }
    }
    ~Module()
    {
        if (f_ != nullptr) {
            if (owned_)
                p11_kit_module_finalize(f_);
            p11_kit_module_release(f_);
        }
    }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    CK_FUNCTION_LIST* operator->() const { return f_; }
    explicit operator bool() const { return f_ != nullptr; }

private:
    CK_FUNCTION_LIST* f_ = nullptr;
    bool owned_ = false;
};

std::string Attribute(CK_FUNCTION_LIST* f, CK_SESSION_HANDLE s, CK_OBJECT_HANDLE o, CK_ATTRIBUTE_TYPE type)
{
    CK_ATTRIBUTE a{type, nullptr, 0};
    if (f->C_GetAttributeValue(s, o, &a, 1) != CKR_OK || a.ulValueLen == CK_UNAVAILABLE_INFORMATION)
        return {};
    std::string value(a.ulValueLen, '\0');
    a.pValue = value.data();
    if (f->C_GetAttributeValue(s, o, &a, 1) != CKR_OK)
        return {};
    return value;
}

std::string PercentEncoded(const std::string& bytes)
{
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 0x0F];
    }
    return out;
}

// One pkcs11 engine per module, kept for the life of the program: keys
// taken from it refer to it.
ENGINE* EngineFor(const std::string& module)
{
    static std::mutex mutex;
    static std::map<std::string, ENGINE*> engines;
    std::lock_guard lock(mutex);
    auto it = engines.find(module);
    if (it != engines.end())
        return it->second;
    ENGINE_load_dynamic();
    ENGINE* e = ENGINE_by_id("pkcs11");
    if (e == nullptr) {
        ERR_clear_error();
        throw Error("Brak obsługi tokenów PKCS#11 (silnik pkcs11 OpenSSL)");
    }
    if (ENGINE_ctrl_cmd_string(e, "MODULE_PATH", module.c_str(), 0) != 1 || ENGINE_init(e) != 1) {
        ENGINE_free(e);
        ERR_clear_error();
        throw Error("Błąd modułu PKCS#11 " + module);
    }
    engines[module] = e;
    return e;
}

} // namespace

std::vector<PozycjaMagazynu> CertyfikatyTokenow(const std::string& modul)
{
    std::vector<PozycjaMagazynu> out;
    Module f(modul);
    if (!f)
        return out;
    CK_ULONG count = 0;
    if (f->C_GetSlotList(CK_TRUE, nullptr, &count) != CKR_OK || count == 0)
        return out;
    std::vector<CK_SLOT_ID> slots(count);
    if (f->C_GetSlotList(CK_TRUE, slots.data(), &count) != CKR_OK)
        return out;
    slots.resize(count);
    for (CK_SLOT_ID slot : slots) {
        CK_TOKEN_INFO info{};
        if (f->C_GetTokenInfo(slot, &info) != CKR_OK)
            continue;
        CK_SESSION_HANDLE session = 0;
        if (f->C_OpenSession(slot, CKF_SERIAL_SESSION, nullptr, nullptr, &session) != CKR_OK)
            continue;
        CK_OBJECT_CLASS cls = CKO_CERTIFICATE;
        CK_ATTRIBUTE filter{CKA_CLASS, &cls, sizeof cls};
        if (f->C_FindObjectsInit(session, &filter, 1) == CKR_OK) {
            CK_OBJECT_HANDLE objects[32];
            CK_ULONG found = 0;
            std::vector<CK_OBJECT_HANDLE> handles;
            while (f->C_FindObjects(session, objects, 32, &found) == CKR_OK && found > 0)
                handles.insert(handles.end(), objects, objects + found);
            f->C_FindObjectsFinal(session);
            for (CK_OBJECT_HANDLE h : handles) {
                const std::string der = Attribute(f.operator->(), session, h, CKA_VALUE);
                const std::string id = Attribute(f.operator->(), session, h, CKA_ID);
                const auto* p = reinterpret_cast<const unsigned char*>(der.data());
                X509* cert = d2i_X509(nullptr, &p, static_cast<long>(der.size()));
                if (cert == nullptr || id.empty()) {
                    X509_free(cert);
                    ERR_clear_error();
                    continue;
                }
                PozycjaMagazynu poz;
                poz.rodzaj = PozycjaMagazynu::Rodzaj::Token;
                poz.sciezka = modul;
                poz.slot = slot;
                poz.idObiektu = id;
                poz.etykietaTokenu = Trimmed(info.label, sizeof info.label);
                poz.cert = std::shared_ptr<X509>(cert, X509_free);
                // The key is a private object of the token, seen only after
                // the PIN; a certificate with an identifier has its key there.
                poz.kluczPrywatny = true;
                out.push_back(std::move(poz));
            }
        }
        f->C_CloseSession(session);
    }
    return out;
}

CertyfikatPtr OtworzKluczTokenu(const PozycjaMagazynu& pozycja)
{
    std::string pin;
    if (!AskSecret("PIN tokenu " + pozycja.etykietaTokenu + " :", pin))
        return nullptr;
    ENGINE* e = EngineFor(pozycja.sciezka);
    const std::string uri = "pkcs11:token=" + PercentEncoded(pozycja.etykietaTokenu) +
                            ";id=" + PercentEncoded(pozycja.idObiektu) + ";type=private";
    const bool pinSet = ENGINE_ctrl_cmd_string(e, "PIN", pin.c_str(), 0) == 1;
    WipeString(pin);
    EVP_PKEY* key = pinSet ? ENGINE_load_private_key(e, uri.c_str(), nullptr, nullptr) : nullptr;
    // The engine keeps no PIN once the key is open.
    ENGINE_ctrl_cmd_string(e, "PIN", "", 0);
    if (key == nullptr) {
        ERR_clear_error();
        throw Error("Błędny PIN tokenu " + pozycja.etykietaTokenu);
    }
    // xmlsec tells a private RSA key by its exponent d, which a token never
    // gives out; the engine's method does every private operation on the
    // token and never reads this placeholder.
    if (RSA* rsa = EVP_PKEY_get1_RSA(key)) {
        if (RSA_get0_d(rsa) == nullptr) {
            BIGNUM* placeholder = BN_new();
            BN_one(placeholder);
            RSA_set0_key(rsa, nullptr, nullptr, placeholder);
        }
        RSA_free(rsa);
    }
    X509_up_ref(pozycja.cert.get());
    return std::make_unique<TCertyfikat>(pozycja.cert.get(), key);
}

} // namespace qel
