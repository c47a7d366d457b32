// The facade's speaker roles and the crossover each role brings.
#include "model/DataManager.h"

#include "device/DspConfig.h"
#include "device/WireRecords.h"
#include "model/EditScope.h"
#include "model/SpeakerRoles.h"

#include <cmath>

namespace {

// Roles switch their filters on at 24 dB/oct.
constexpr int RoleOrder = 4;

DataManager::Filter filterOf(const layout::FilterBand& b)
{
    return {int(std::lround(b.frequency)), int(std::lround(b.order)), DspConfig::crossoverTypeFromQ(b.q)};
}

} // namespace

int DataManager::speakerType(int chn) const
{
    const DspConfig* p = params();
    return p && isChannel(chn) ? p->speakerRole(chn) : 0;
}

DataManager::Crossover DataManager::crossover(int chn) const
{
    const DspConfig* p = params();
    if (!p || !isChannel(chn))
        return {};
    return {filterOf(p->band(chn, layout::HighPassBand)), filterOf(p->band(chn, layout::LowPassBand))};
}

DataManager::Crossover DataManager::roleCrossover(int type)
{
    // A filter that is off still takes the role's frequency.
    return {{SpeakerRoles::highPassFrequency(type), SpeakerRoles::highPassOn(type) ? RoleOrder : 0, Butterworth},
            {SpeakerRoles::lowPassFrequency(type), SpeakerRoles::lowPassOn(type) ? RoleOrder : 0, Butterworth}};
}

bool DataManager::isCrossoverTuned(int chn) const
{
    // A bypassed channel keeps its crossover through a role change: nothing would be lost.
    return isChannel(chn) && !isEqBypassed(chn) && crossover(chn) != roleCrossover(speakerType(chn));
}

void DataManager::applySpeakerType(int chn, int type, int arg)
{
    if (!m_tweeterCheck) {
        protectTweeters([&] { applySpeakerType(chn, type, arg); });
        return;
    }
    DspConfig* p = params();
    if (p && isChannel(chn)) {
        const EditScope edit(this, EditField::Kind::SpeakerRole, {chn});
        const wire::SpeakerRoleRecord rec{quint32(chn), quint32(type), quint32(arg)};
        post(CmdSetSpeakerRole, &rec, int(sizeof(rec)));
        p->setSpeakerRole(chn, type, arg);

        // The role's crossover. A bypassed channel refuses both sends and changes its role only.
        const Crossover x = roleCrossover(type);
        sendBand(chn, layout::HighPassBand, x.highPass.hz, -6.0 * x.highPass.order, ButterworthQ);
        sendBand(chn, layout::LowPassBand, x.lowPass.hz, -6.0 * x.lowPass.order, ButterworthQ);
    }
    emit speakerTypeChanged();
    emit eqParamChanged();
}

void DataManager::setSpeakerType(int chn, int type)
{
    if (!m_tweeterCheck) {
        protectTweeters([&] { setSpeakerType(chn, type); });
        return;
    }
    DspConfig* p = params();
    if (p && isChannel(chn)) {
        const EditScope edit(this, EditField::Kind::SpeakerRole, {chn});
        const wire::SpeakerRoleRecord rec{quint32(chn), quint32(type), 0};
        post(CmdSetSpeakerRole, &rec, int(sizeof(rec)));
        p->setSpeakerRole(chn, type, 0);
    }
    emit speakerTypeChanged();
}
