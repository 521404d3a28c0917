#pragma once

#include <QString>

#include <array>

namespace vodash {

// The controller's identity, counters and configuration, as its answers last reported them.
struct Config_Record {
    QString CAR_Numder;
    QString ECU_Name;
    QString ECU_Version;
    QString ECU_Date;
    qint32 ECU_Gas = 0; // minutes on gas
    qint32 ECU_Pet = 0; // minutes on diesel
    qint32 Pressure_1_Bar = 0;
    quint8 Switch_byte_1 = 0;
    quint8 Switch_byte_2 = 0;
    quint8 Switch_byte_3 = 0;
    quint8 Switch_byte_4 = 0;
    qint32 RPM_Source = 0;
    quint8 RPM_Div = 0;
    quint8 GI_Div = 0;
    quint8 GLS_Type = 0;
    quint8 GLS_Options = 0;
    bool CNP_Fuel_Calc = false;
    quint16 SWL_Etalon = 0;
    std::array<quint16, 6> GLS_Position{}; // [1..5]
    quint8 Cut_Off_Flags = 0;
    quint8 Gas_TPS_Factor = 0;
    quint8 CNP_Diesel_R5_In = 0;
    qint32 PS_PressVap_Fac = 0;
    qint32 PS_PressVap_Offset = 0;
    qint32 PS_PressColl_Fac = 0;
    qint32 PS_PressColl_Offset = 0;
};

} // namespace vodash
