#pragma once
// The booking portal's records as the link keeps them in memory, and their
// lists. A list owns its records; three lists give a dictionary text of
// "id=text" lines in list order.
#include "QelDateTime.h"

#include <memory>
#include <string>
#include <vector>

namespace qel::booking {

struct TznlService {
    std::string id, name;
};

struct TznlFacilite {
    std::string id, name;
    std::string href, method;       // the link to itself
    std::string d_href, d_method;   // the link to its doctors
};

struct TznlDoctor {
    std::string id, name, surname;
    std::string href, method;
};

struct TznlAddress {
    std::string id, name, post_code, street;
    std::string href, method;
    std::string d_href, d_method;   // its doctor
    std::string f_href, f_method;   // its facility
};

struct TznlPatient {
    std::string name, surname, email, phone;
    TDateTime birth_date = 0;       // date only
    std::string nin;                // the national identification number
    std::string gender;
};

struct TznlSlot {
    TDateTime start = 0;
    TDateTime koniec = 0;           // the end
    std::string service;            // the portal's address-service id
    int duration = 0;               // minutes
};

struct TznlBook {
    std::string id, status, booked_by, canceled_by;
    TDateTime booked_at = 0;
    TDateTime canceled_at = 0;
    std::unique_ptr<TznlPatient> patient;
};

struct TznlArrayOfServices {
    std::vector<std::unique_ptr<TznlService>> items;
    void AddService(std::unique_ptr<TznlService> r) { items.push_back(std::move(r)); }
    // "id=name" per service.
    std::string Dictionary() const;
};

struct TznlArrayOfFacilities {
    std::vector<std::unique_ptr<TznlFacilite>> items;
    void AddFacilite(std::unique_ptr<TznlFacilite> r) { items.push_back(std::move(r)); }
};

struct TznlArrayOfDoctors {
    std::vector<std::unique_ptr<TznlDoctor>> items;
    void AddDoctor(std::unique_ptr<TznlDoctor> r) { items.push_back(std::move(r)); }
    // "id=surname name" per doctor.
    std::string Dictionary() const;
};

struct TznlArrayOfAddresses {
    std::vector<std::unique_ptr<TznlAddress>> items;
    void AddAddress(std::unique_ptr<TznlAddress> r) { items.push_back(std::move(r)); }
    // "id=name" per address.
    std::string Dictionary() const;
};

struct TznlArrayOfSlots {
    std::vector<std::unique_ptr<TznlSlot>> items;
    void AddSlot(std::unique_ptr<TznlSlot> r) { items.push_back(std::move(r)); }
};

struct TznlArrayOfBooks {
    std::vector<std::unique_ptr<TznlBook>> items;
    void AddBook(std::unique_ptr<TznlBook> r) { items.push_back(std::move(r)); }
};

} // namespace qel::booking
