/*
 * Translates between participant records and the loosely typed objects held in the attendee-list
 * slots. Reading goes through small typed readers that turn absent or mistyped values into NaN,
 * false or a null string. Writing starts from the slot's present object and sets the known fields
 * over it. updateUserOnServer is the whole write path: it finds the slot by the record's id, gives
 * up if there is none, and hands the merged object to the SlotStore. No state is kept between
 * calls.
 */
#include "UserSlot.h"

#include "Logging.h"
#include "SlotStore.h"
#include "session/Constants.h"
#include "session/LogManager.h"
#include "session/PL_ModelLocator.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace participants::UserSlot {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Slot values are typed when live; a value of another type is read as missing,
// so that a malformed slot can never turn into a plausible flag or number.
double number(const amf::Value &slot, QStringView key)
{
    const amf::Value v = slot[key];
    return v.isNumber() ? v.toNumber() : kNaN;
}

bool flag(const amf::Value &slot, QStringView key) { return slot[key].boolValue(); }

QString text(const amf::Value &slot, QStringView key)
{
    const amf::Value v = slot[key];
    return v.isString() ? v.stringValue() : QString();
}

// A null string is written as undefined and text() reads undefined back as null, so an absent
// value stays absent on the way out and in.
amf::Value optionalText(const QString &s) { return s.isNull() ? amf::Value() : amf::Value(s); }

} // namespace

QString slotName(double uniqueID) { return amf::numberToString(uniqueID) + u"_object"_s; }

double idOfSlot(QStringView name)
{
    const qsizetype cut = name.indexOf(u'_');
    // Covers a name without an underscore (-1) and one that starts with it (0). In "52_object" it
    // is at 2, so the first two characters, "52", become the id.
    if (cut <= 0)
        return kNaN;
    return amf::stringToNumber(name.left(cut));
}

bool isRecord(const amf::Value &slot) { return slot.isObject(); }

double priorityOf(const amf::Value &slot)
{
    const double priority = number(slot, u"priority");
    // While loading, a priority of 20 reads as audience but 10 stays 10. A missing priority is
    // NaN, which is not above 10, and is returned as NaN.
    if (number(slot, u"status") == session::PL_Constants::USER_STATUS_LOADING && priority > 10)
        return session::PL_Constants::PRIORITY_AUDIENCE;
    return priority;
}

// Replaces the record's fields rather than merging them, so the slot has to hold the full record:
// a key left out of a partial one would reset its field.
void setData(session::User &user, const amf::Value &slot)
{
    user.setStatus(number(slot, u"status"));
    user.setName(text(slot, u"name"));
    user.setUniqueID(number(slot, u"uniqueID"));
    user.setUserType(number(slot, u"userType"));
    // The record holds the adjusted priority, and withFields writes that one back, not the one the
    // slot had.
    user.setPriority(priorityOf(slot));
    user.setAllowSharing(flag(slot, u"allowSharing"));
    user.setConfCallPartInfo(text(slot, u"confCallPartInfo"));
    user.setHasSelectedPhone(flag(slot, u"hasSelectedPhone"));
    user.setIsBroadcastingWebcam(flag(slot, u"isBroadcastingWebcam"));
    user.setIsScreenSharing(flag(slot, u"isScreenSharing"));
    const amf::Value member = slot[u"freeSwitchMemberID"];
    // Undefined becomes null, which gives the record a single value for a missing member id. Other
    // values are kept as they came, without the type check of the other fields.
    user.setFreeSwitchMemberID(member.isUndefined() ? amf::Value::null() : member);
    user.setIsTalking(flag(slot, u"isTalking"));
    user.setJavaStatus(text(slot, u"javaStatus"));
    user.setHasCam(flag(slot, u"hasCam"));
    user.setHasMic(flag(slot, u"hasMic"));
    user.setAllowedFlashPermission(flag(slot, u"allowedFlashPermission"));
    user.setIsPresenterMuted(flag(slot, u"isPresenterMuted"));
    user.setIsSelfMuted(flag(slot, u"isSelfMuted"));
    user.setIsQAMuted(flag(slot, u"isQAMuted"));
    user.setIsFreeSwitchMuted(flag(slot, u"isFreeSwitchMuted"));
    user.setDeviceType(text(slot, u"deviceType"));
}

amf::Value withFields(const session::User &u, amf::Value record)
{
    // A slot that holds null or another non-object has no keys to keep, so a new object is
    // started.
    if (!record.isObject())
        record = amf::Value::object();
    record.set(u"status"_s, u.status());
    record.set(u"priority"_s, u.priority());
    record.set(u"userType"_s, u.userType());
    record.set(u"uniqueID"_s, u.uniqueID());
    record.set(u"name"_s, u.name());
    // Written but not taken back by setData, which leaves the record's partId alone.
    record.set(u"partId"_s, optionalText(u.partId()));
    record.set(u"confCallPartInfo"_s, optionalText(u.confCallPartInfo()));
    record.set(u"allowSharing"_s, u.allowSharing());
    record.set(u"hasSelectedPhone"_s, u.hasSelectedPhone());
    record.set(u"isBroadcastingWebcam"_s, u.isBroadcastingWebcam());
    record.set(u"isScreenSharing"_s, u.isScreenSharing());
    // Without pairing the key is set to undefined, so that an earlier member id does not linger in
    // the kept object.
    record.set(u"freeSwitchMemberID"_s, u.isPaired() ? u.freeSwitchMemberID() : amf::Value());
    record.set(u"isTalking"_s, u.isTalking());
    record.set(u"javaStatus"_s, optionalText(u.javaStatus()));
    record.set(u"hasCam"_s, u.hasCam());
    record.set(u"hasMic"_s, u.hasMic());
    record.set(u"allowedFlashPermission"_s, u.allowedFlashPermission());
    record.set(u"isPresenterMuted"_s, u.isPresenterMuted());
    record.set(u"isSelfMuted"_s, u.isSelfMuted());
    record.set(u"isQAMuted"_s, u.isQAMuted());
    record.set(u"isFreeSwitchMuted"_s, u.isFreeSwitchMuted());
    record.set(u"deviceType"_s, optionalText(u.deviceType()));
    return record;
}

bool updateUserOnServer(const session::User &user, SlotStore *store)
{
    const QString category = u"User"_s;
    session::LogManager::debugLog(u"updateUserOnServer uniqueID: "_s + amf::numberToString(user.uniqueID()), category);
    const QString name = slotName(user.uniqueID());
    // A missing store and a missing slot both end up undefined, so the one check below covers
    // them. An update therefore never creates a slot.
    const amf::Value current = store ? store->slot(name) : amf::Value();
    if (current.isUndefined()) {
        session::LogManager::debugLog(u"COULD NOT UPDATE USER ON SERVER"_s, category);
        return false;
    }
    store->writeSlot(name, withFields(user, current));
    const auto *model = session::PL_ModelLocator::getInstance();
    session::LogManager::debugLog(
        u"uniqueID: %1\nmeetingAudioMutingState: %2\nisSelfMuted: %3\nisPresenterMuted: %4\nisQAMuted: %5\n"
        "isFreeSwitchMuted: %6\nhasSelectedPhone: %7\nfreeSwitchMemberID: %8\nallowedFlashPermission: %9\n"
        "hasMic: %10\nhasCam: %11\ndeviceType: %12"_s.arg(amf::numberToString(user.uniqueID()))
            .arg(model->meetingAudioMutingState())
            .arg(user.isSelfMuted())
            .arg(user.isPresenterMuted())
            .arg(user.isQAMuted())
            .arg(user.isFreeSwitchMuted())
            .arg(user.hasSelectedPhone())
            .arg(user.freeSwitchMemberID().debugString())
            .arg(user.allowedFlashPermission())
            .arg(user.hasMic())
            .arg(user.hasCam())
            .arg(user.deviceType()),
        category);
    return true;
}

} // namespace participants::UserSlot
