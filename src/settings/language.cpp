#include "settings/language.h"

#include "settings/language_file.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "settings/settings_store.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <utility>

namespace vodash {

namespace {

// The name does double duty: it becomes the language setting, and Lang_Load adds ".lng" to it to
// find the file, so "Deutsch" leads to "Deutsch.lng". Renaming a row therefore changes which file
// is looked for. The first column is 0 in every row; Lang_SystemDefault fills it in on its own
// copy.
constexpr LNG_Type_record kLanguages[] = {
    {0, 1033, "English", "en"},    {0, 1049, "Russian", "ru"},    {0, 1063, "Lithuanian", "lt"},
    {0, 1045, "Polish", "pl"},     {0, 1031, "Deutsch", "de"},    {0, 1040, "Italian", "it"},
    {0, 1026, "Bulgarian", "bg"},  {0, 1050, "Croatian", "hr"},   {0, 1029, "Czech", "cz"},
    {0, 1030, "Danish", "da"},     {0, 1043, "Dutch", "nl"},      {0, 1061, "Estonian", "ee"},
    {0, 1035, "Finnish", "fi"},    {0, 1036, "French", "fr"},     {0, 1032, "Greek", "gr"},
    {0, 1037, "Hebrew", "he"},     {0, 1025, "Arab", "ar"},       {0, 1081, "Hindi", "hi"},
    {0, 1038, "Hungarian", "hu"},  {0, 1057, "Indonesian", "id"}, {0, 1041, "Japanese", "jp"},
    {0, 1087, "Kazakh", "kh"},     {0, 1042, "Korean", "ko"},     {0, 1062, "Latvian", "lv"},
    {0, 1086, "Malay", "my"},      {0, 1044, "Norwegian", "no"},  {0, 2070, "Portuguese", "pt"},
    {0, 1048, "Romanian", "ro"},   {0, 2074, "Serbian", "sr"},    {0, 1051, "Slovak", "sk"},
    {0, 1060, "Slovenian", "sl"},  {0, 3082, "Spanish", "es"},    {0, 1053, "Swedish", "sv"},
    {0, 1054, "Thai", "th"},       {0, 1055, "Turkish", "tr"},    {0, 1058, "Ukrainian", "ua"},
    {0, 1066, "Vietnamese", "vi"},
};

constexpr LangDefaultRow kDefaultTable[] = {
    {"Settings", ""},
    {"Connection", ""},
    {"Language", ""},
    {"Style", ""},
    {"Font", ""},
    {"Size", ""},
    {"Color", ""},
    {"About", ""},
    {"Bluetooth", ""},
    {"Software", ""},
    {"Firmware", ""},
    {"Yes", ""},
    {"No", ""},
    {"Diesel", ""},
    {"Gas", ""},
    {"Automat", ""},
    {"Cancel", ""},
    {"Set", ""},
    {"Name", ""},
    {"Version", ""},
    {"Date", ""},
    {"Minimum", ""},
    {"Small", ""},
    {"Medium", ""},
    {"Large", ""},
    {"Maximum", ""},
    {"Minimal", ""},
    {"Low", ""},
    {"Middle", ""},
    {"High", ""},
    {"Maximal", ""},
    {"General", ""},
    {"Editor", ""},
    {"Power", ""},
    {"Page", ""},
    {"Left", ""},
    {"Center", ""},
    {"Right", ""},
    {"Type", ""},
    {"Form", ""},
    {"Quantity", ""},
    {"Data", ""},
    {"Addition", ""},
    {"Delete", ""},
    {"Configuration", ""},
    {"Device", ""},
    {"Clear", ""},
    {"Current", ""},
    {"Reference", ""},
    {"Condition", ""},
    {"Detonation", ""},
    {"Speed", ""},
    {"Individual", ""},
    {"Arrangement", ""},
    {"Default", ""},
    {"Save", ""},
    {"Load", ""},
    {"Averaging", ""},
    {"Sensitivity", ""},
    {"Change", ""},
    {"Start", ""},
    {"Stop", ""},
    {"Show", ""},
    {"Scale", ""},
    {"Oscilloscope", ""},
    {"Logo", ""},
    {"Create", ""},
    {"Grid", ""},
    {"Measurer", ""},
    {"Yardstick", ""},
    {"Drives", ""},
    {"DIM_RPM", "rpm"},
    {"DIM_H", "h"},
    {"DIM_L", "l"},
    {"DIM_ms", "ms"},
    {"DIM_sec", "sec"},
    {"DIM_Bar", "Bar"},
    {"DIM_Volt", "Volt"},
    {"DIM_km_H", "km/h"},
    {"DIM_L_m3_H", "L(m3)/h"},
    {"DIM_L_m3_100km", "L(m3)/100km"},
    {"DIM_Money", "Money"},
    {"Connect_Auto", "Auto connect after start program"},
    {"Connect_BGnd", "Run in background mode after disconnect"},
    {"Connect_Type", "Connect type"},
    {"Not_Connect", "No connect"},
    {"Not_Paired", "No paired"},
    {"ComPort", "COM port"},
    {"Start_Scanning", "Start scanning"},
    {"Progress_Scanning", "Scanning ..."},
    {"Complete_Scanning", "Scan complete"},
    {"Progress_Pairing", "Pairing ..."},
    {"Error_Pairing", "Pairing error"},
    {"Complete_Pairing", "Pairing completed"},
    {"Turned_On", "Turned on"},
    {"Turned_Off", "Turned off"},
    {"Basic_Classic", "Basic classic"},
    {"Basic_ProgressBar", "Basic + indicator"},
    {"Big_Classic", "Big classic"},
    {"Big_ProgressBar", "Big + indicator"},
    {"Switch_Mode", "Switch Mode"},
    {"Set_All", "Set to all"},
    {"Averaging_Short", "Averag"},
    {"Select_Object", "Select object"},
    {"Enter_File_Name", "Enter file name"},
    {"Optimal_Mode", "Optimum mode"},
    {"Full_Screen", "In full screen"},
    {"File_Name", "File name"},
    {"Access_Denied", "Access denied"},
    {"Access_Allowed", "Access is allowed"},
    {"File_Not_Exists", "File not exists"},
    {"File_Exists", "File exists"},
    {"GEN_Data", "General data"},
    {"RPM", "R.P.M."},
    {"Temperature_Vaporize", "Vaporizer temperature"},
    {"Temperature_Gas", "Gas temperature"},
    {"Temperature_Couple", "Thermocouple temperature"},
    {"Temperature_ECU", "ECU temperature"},
    {"Pressure_Vaporizer", "Vaporizer pressure"},
    {"Pressure_Collector", "Manifold pressure"},
    {"Pressure_Differential", "Differential pressure"},
    {"Battery_Voltage", "Battery voltage"},
    {"Gas_Level", "Gas level"},
    {"Fuel_Consumption", "Fuel consumption"},
    {"Fuel_Consump_Gas", "Gas consumption"},
    {"Fuel_Consump_DG", "Diesel consumption on gas"},
    {"Fuel_Consump_DD", "Diesel consumption on diesel"},
    {"Fuel_Cost_MG", "Mode gas. Fuel cost"},
    {"Fuel_Cost_MD", "Mode diesel. Fuel cost"},
    {"Work_On_Gas", "Operating time on gas"},
    {"Work_On_Diesel", "Operating time on diesel"},
    {"T.Vaporizer", "T.Vaporizer"},
    {"T.Gas", "T.Gas"},
    {"T.Couple", "T.ThermoCouple"},
    {"T.Inside", "T.Inside"},
    {"P.Vaporizer", "P.Vaporizer"},
    {"P.Collector", "P.Manifold"},
    {"P.Differential", "P.Differential"},
    {"F.MDD", "Diesel on diesel"},
    {"F.MDG", "Diesel on gas"},
    {"F.CMG", "Gas.Fuel cost"},
    {"F.CMD", "Diesel.Fuel cost"},
    {"W.On_Gas", "Gas operation"},
    {"W.On_Diesel", "Diesel operation"},
    {"MSG_Are_You_Sure", "Are you sure ?"},
    {"MSG_Old_Version", "This program does not support this device and will be closed. Update the "
                        "version of the software in the device."},
    {"MSG_NotPaired_Devices", "The selected device is not paired"},
    {"MSG_Connect_Start", "Connecting to device"},
    {"MSG_Connect_Failed", "Failed to connect to device"},
    {"MSG_Connect_Successful", "Connection to device successful"},
    {"MSG_Connect_Interrupt", "Connection interrupted"},
    {"MSG_ERR_ComPort", "COM port error"},
    {"MSG_Close_Program", "The program closes"},
    {"MSG_RequestPermissions", "You need to grant all required permissions for the app to be able "
                               "scan new bluetooth devices!"},
    {"MSG_Cannot_Save_File", "Cannot save file !"},
    {"MSG_GEN_Save_Location", "Save the current general data location?"},
    {"MSG_GEN_Saved_Location", "The current general data location has been saved."},
    {"MSG_GEN_Cleaning", "All output data will be destroyed. Are you sure ?"},
    {"MSG_GEN_FitScreen", "Forms of output data will be enlarged to full screen"},
    {"MSG_OSC_Save", "Save oscilloscope data to file"},
    {"MSG_OSC_Saved", "The oscilloscope data is saved in"},
    {"COL_Msg_Action", "Action message"},
    {"COL_Msg_Complite", "Completion message"},
    {"COL_Msg_Warning", "Message - warning"},
    {"COL_Msg_Error", "Error message"},
    {"COL_RC_Gas", "Remote Control - Gas"},
    {"COL_RC_Petrol", "Remote Control - Diesel"},
    {"COL_RC_LowLevel", "Remote Control - Low level"},
    {"COL_RC_Led_Off", "Remote Control - led off"},
    {"COL_Max_CurrData", "Max current value"},
    {"COL_OMR_Optimal", "Optimal mode"},
    {"COL_OMR_Over", "Unwanted mode"},
    {"COL_OMR_CurrOptim", "In optimal mode"},
    {"COL_OMR_CurrOver", "In unwanted mode"},
    {"IND_Engine_on", "Engine on"},
    {"IND_Engine_off", "Engine off"},
    {"IND_Low_pressure", "Low pressure"},
    {"IND_Normal_pressure", "Normal pressure"},
    {"IND_Not_Save_Data", "Set idle run"},
    {"IND_Save_Data", "Data saved"},
    {"IND_Preheating", "Preheating injectors"},
    {"IND_Cruise", "Cruise control mode"},
    {"IND_Cut_Off", "Cut-Off mode"},
    {"EDT_Long_Name", "Long name"},
    {"EDT_Short_Name", "Short name"},
    {"EDT_Current_Data", "Current data"},
    {"EDT_Min_Data", "Min data"},
    {"EDT_Max_Data", "Max data"},
    {"EDT_Bar_Horizontal", "Horiz. indicator"},
    {"EDT_Bar_Vertical", "Vertic. indicator"},
    {"EDT_Rect_Horizontal", "Horiz.indic.+fixing"},
    {"EDT_Rect_Vertical", "Vertic. indic.+fixing"},
    {"EDT_Oscilloscope", "Oscilloscope"},
    {"EDT_Optimal_Mode", "Optimal mode"},
    {"EDT_Osc_Diagram", "Oscilloscope"},
    {"EDT_Osc_Line", "Scale pointer"},
    {"EDT_Osc_Scale", "Scale"},
    {"EDT_Osc_Btn", "Switch Scale"},
    {"EDT_Osc_Expand", "Expand button"},
    {"EDT_Osc_Squeeze", "Shrink button"},
    {"EDT_Osc_Track", "Scrolling"},
    {"EDT_Osc_Start", "Start button"},
    {"EDT_Osc_Load", "Load button"},
    {"EDT_Osc_Show", "Show button"},
    {"CFG_LOG_file", "Setting LOG file"},
    {"CFG_LOG_Save", "Writing to file"},
    {"CFG_LOG_Frequency", "File recording frequency"},
    {"CFG_Fuel_Calc", "Fuel consumption calculator"},
    {"CFG_FCC_Speed", "TPS1 at a speed of 100 km/h, V"},
    {"CFG_FCC_RPM", "RPM at a speed of 100 km/h"},
    {"CFG_FCC_Cost", "Cost of 1 liter (m3)"},
    {"CFG_FCC_Active", "Fuel consumption calculator configured"},
    {"CFG_FCC_Not_Active", "Fuel consumption calculator not configured. Customize?"},
    {"CFG_FCC_Not_Defined", "Fuel consumption calculator status not defined."},
    {"CFG_FCC_CNP_Diesel_R5_1",
     "Diesel consumption data received from the CAN bus from the device"},
    {"CFG_FCC_CNP_Diesel_R5_2",
     "supplied to the TPS input and work in the fuel consumption calculator"},
    {"CFG_SWL_Sensor", "Software level sensor"},
    {"CFG_SWL_Time", "Total time of injectors in hours"},
    {"CFG_SWL_Off", "Software level sensor not installed"},
    {"CFG_SWL_WaitSet", "Waiting for reference measurement to start"},
    {"CFG_SWL_Collect", "Reference measurement"},
    {"CFG_SWL_WaitJob", "Waiting to start working mode"},
    {"CFG_SWL_Working", "Working mode"},
    {"CFG_PHL_Sensor", "Gas level sensor"},
    {"CFG_PHL_Show_Dim", "Gas level in"},
    // The program's own texts after the table above: why a typed layout name is refused, why a
    // named layout was not loaded, the bottom strip's name as a page, and the font menu's word
    // on a chosen family that is no longer installed.
    {"File_Name_Separator", "A file name cannot contain / \\ or :"},
    {"File_Name_Dots", "A file name cannot be . or .."},
    {"File_Name_Control", "A file name cannot contain control characters"},
    {"File_Name_Hidden", "A file name cannot start with ."},
    {"File_Name_Too_Long", "A file name can have at most 100 characters"},
    {"MSG_Layout_Full", "The layout holds 50 boxes already: there is no room for another."},
    // The layout editor's buttons, said when the pointer rests on them.
    {"EDT_Tip_Center", "Centre the boxes of the page"},
    {"EDT_Tip_LineUp", "Line up the boxes of the page"},
    {"EDT_Tip_Del", "Delete the selected box"},
    {"EDT_Tip_Add", "Add a box"},
    {"EDT_Tip_Guide", "Guide lines"},
    {"EDT_Tip_Snap", "Snap to the neighbours"},
    {"EDT_Tip_Edit", "Edit the elements of the selected box"},
    {"EDT_Tip_Exit", "Close the editor"},
    {"EDT_Tip_Undo", "Undo"},
    {"EDT_Tip_Redo", "Redo"},
    {"EDT_Tip_Arrangement", "Arrangement"},
    {"EDT_Tip_Clear", "Remove all elements"},
    {"EDT_Tip_Color", "Colour of the selected element"},
    {"EDT_Tip_Save", "Save the box"},
    {"EDT_Tip_Inc_H", "Width + 1 pixel"},
    {"EDT_Tip_Dec_H", "Width - 1 pixel"},
    {"EDT_Tip_Inc_W", "Height + 1 pixel"},
    {"EDT_Tip_Dec_W", "Height - 1 pixel"},
    {"EDT_Tip_Up", "Up 1 pixel"},
    {"EDT_Tip_Down", "Down 1 pixel"},
    {"EDT_Tip_Left", "Left 1 pixel"},
    {"EDT_Tip_Right", "Right 1 pixel"},
    {"MSG_Layout_Damaged", "The layout file is damaged and was not loaded. The current layout is "
                           "kept."},
    {"MSG_Layout_Not_Copied", "The layout file could not be made the active one. The current "
                              "layout is kept."},
    {"Font_Not_Installed", "not installed, shown in"},
    {"Bottom_Strip", "Bottom strip"},
    // A style file that cannot be used; the link's state in the header.
    {"MSG_Style_Not_Loaded", "The style file could not be read. The classic look is used."},
    {"Link_Up", "Connected"},
    {"Link_Starting", "Connecting"},
    // A recording that cannot be shown.
    {"MSG_OSC_Not_Loaded", "The oscilloscope file could not be read."},
    {"MSG_OSC_Damaged", "The oscilloscope file is damaged; what could be read is shown."},
    {"MSG_OSC_Not_Recording", "The file is not an oscilloscope recording."},
    {"MSG_OSC_Nothing_Recorded", "No oscilloscope data came while recording: there is nothing to "
                                 "save."},
    // A value typed on a configuration page outside what the setting takes.
    {"MSG_Value_Range", "The value is not taken. Allowed:"},
    // A recording written as CSV from the oscilloscope form.
    {"CSV_Whole", "CSV file - the whole recording"},
    {"CSV_Window", "CSV file - the window shown"},
    {"CSV_Progress", "Writing the CSV file"},
    {"MSG_CSV_Saved", "The CSV file is saved in"},
    // A recording played back through the boxes: the file dialog's button, the replay bar's
    // tooltips and what ends a replay.
    {"Replay", "Replay"},
    {"RPL_Play", "Play or pause (Space)"},
    {"RPL_Step_Back", "One sample back (Left)"},
    {"RPL_Step_On", "One sample on (Right)"},
    {"RPL_Start", "To the start (Home)"},
    {"RPL_End", "To the end (End)"},
    {"RPL_Speed", "Speed ([ slower, ] faster)"},
    {"RPL_Position", "Position in the recording"},
    {"RPL_Close", "Close the replay (Esc)"},
    {"RPL_Marker_Previous", "To the previous marker (P)"},
    {"RPL_Marker_Next", "To the next marker (N)"},
    {"RPL_Marker_List", "The markers: choose one to go to it"},
    // Markers dropped in a recording: the band's button, its note entry and what it says.
    {"MRK_Button", "Marker"},
    {"MRK_Button_Tip", "Mark this moment of the recording (M)"},
    {"MRK_Note", "Note (Enter keeps it, Esc: none)"},
    {"MRK_Dropped", "Marker dropped"},
    {"MRK_Nothing_Records", "No marker: nothing is recording"},
    {"MRK_No_Sample", "No marker: no sample is recorded yet"},
    {"MRK_Not_Kept", "The marker could not be kept"},
    {"MSG_Replay_Stopped", "The controller is connected: the replay has stopped and the live "
                           "data is shown."},
    {"MSG_Replay_Link_Up", "No replay while the controller is connected: the live data is shown."},
    // The drives browser: its columns, statuses, actions and a drive's summary.
    {"DRV_Browser", "Drives"},
    {"DRV_Detail", "Replay, summary, report"},
    {"DRV_Col_Drive", "Drive"},
    {"DRV_Col_Date", "Date"},
    {"DRV_Col_Start", "Start"},
    {"DRV_Col_Duration", "Duration"},
    {"DRV_Col_Distance", "Distance"},
    {"DRV_Col_Gas", "On gas"},
    {"DRV_Col_Status", "Status"},
    {"DRV_Recordings", "Oscilloscope recordings"},
    {"DRV_Marked", "marked"},
    {"DRV_Unreadable", "unreadable"},
    {"DRV_Missing", "missing"},
    {"DRV_Failed_Files", "%1 of %2 drives unreadable or missing"},
    {"DRV_Oscilloscope", "Show in oscilloscope"},
    {"DRV_Export_Csv", "Export CSV"},
    {"DRV_Summary", "Summary"},
    {"DRV_Report", "Report"},
    {"DRV_Refresh", "List again"},
    {"DRV_Markers", "Markers (double-click: replay from there)"},
    {"DRV_Listing", "Reading the drives"},
    {"DRV_Listing_Stopped", "The listing was stopped: not every drive is shown."},
    {"DRV_Choose", "Choose a drive, or a month for its report."},
    {"DRV_No_Oscilloscope", "There is no oscilloscope box to show the recording in."},
    {"DRV_Shown", "The recording is shown in the oscilloscope."},
    {"DRV_Report_Saved", "The report is saved in"},
    {"DRV_Report_Failed", "The report could not be written:"},
    {"DRV_Fig_Time_Gas", "Time on gas"},
    {"DRV_Fig_Time_Diesel", "Time on diesel"},
    {"DRV_Fig_Engine_Off", "Engine off"},
    {"DRV_Fig_Mode_Unknown", "Mode unknown"},
    {"DRV_Fig_Rpm_Avg", "Average RPM"},
    {"DRV_Fig_Rpm_Max", "Highest RPM"},
    {"DRV_Fig_Optimal", "In the optimal range"},
    {"DRV_Fig_Fuel_Gas", "Gas used"},
    {"DRV_Fig_Fuel_Diesel", "Diesel used"},
    {"DRV_Fig_Cost", "Cost"},
    {"DRV_Mark_Note", "* cannot be trusted"},
    {"DRV_Problems", "Problems"},
    // The chosen serial port in the port list while its adapter is unplugged.
    {"Port_Absent", "not present"},
    // The box under the port list where any device's path can be typed.
    {"Port_Typed", "Another port: type its path, then Enter"},
    // The header buttons' tooltips.
    {"Connect", "Connect"},
    {"Min", "Minimise"},
    {"Max", "Maximise"},
    {"Close", "Close"},
    // Why the link is down, after "No connect" in the header; %1 and %2 are filled in.
    {"Link_No_Port", "no serial port chosen"},
    {"Link_Not_Present", "%1 is not present"},
    {"Link_In_Use", "%1 is in use by another program"},
    {"Link_No_Permission", "%1: permission denied"},
    {"Link_Path_Too_Long", "%1: the path is too long for a serial port (at most %2 characters)"},
    {"Link_Cannot_Open", "%1 cannot be opened"},
    {"Link_Cannot_Open_Why", "%1 cannot be opened (%2)"},
    {"Link_Lost", "the line was lost"},
    {"Link_Lost_Why", "the line was lost (%1)"},
    {"Link_No_Bluetooth", "no Bluetooth connection could be made"},
    {"Link_Bluetooth_Failed", "the Bluetooth connection failed (%1)"},
    {"Link_Adapter_Moved", "the adapter of %1 is now on %2"},
    // What the user can do about a port that would not open.
    {"Link_Fix_Permission", "Add your user to the group that owns the device (usually "
                            "\"dialout\": sudo usermod -aG dialout $USER) and log in again."},
    {"Link_Fix_In_Use", "Close the other program, then press OK."},
    {"Link_Fix_Path", "Choose a shorter path to the device."},
    // Why an alarm's setting is not taken; the allowed values follow.
    {"ALM_Refused_Channel", "This channel has no alarm. Allowed channels:"},
    {"ALM_Refused_No_Limit", "Set a low or a high limit."},
    {"ALM_Refused_Range", "The limit is outside the channel's range:"},
    {"ALM_Refused_Low_High", "The low limit is above the high limit."},
    {"ALM_Refused_Delay", "The delay is not taken. Allowed, in seconds:"},
    {"ALM_Refused_Hysteresis", "The hysteresis is not taken. Allowed:"},
    // The alarms: the form, the band and the alarm list.
    {"Alarms", ""},
    {"ALM_Menu_Detail", "Limits, list, acknowledge"},
    {"ALM_High", "high"},
    {"ALM_Low", "low"},
    {"ALM_Text_Active", "Alarm: %1 %2 %3 (limit %4)"},
    {"ALM_Text_Returned", "Alarm returned, unacknowledged: %1 %2 %3 (limit %4)"},
    {"ALM_Text_Acknowledged", "Alarm acknowledged: %1 %2 %3 (limit %4)"},
    {"ALM_Text_No_Data", "Alarm, no data: %1 %2 (limit %4)"},
    {"ALM_Replayed", "Replayed"},
    {"ALM_State_Normal", "normal"},
    {"ALM_State_Active", "active, unacknowledged"},
    {"ALM_State_Acknowledged", "active, acknowledged"},
    {"ALM_State_Returned", "returned, unacknowledged"},
    {"ALM_State_No_Data", "no data"},
    {"ALM_Acknowledge", "Acknowledge"},
    {"ALM_Acknowledge_All", "Acknowledge all"},
    {"ALM_Waiting", "Waiting: %1"},
    {"ALM_Mute", "Sound"},
    {"ALM_Sound_On", "On"},
    {"ALM_Sound_Off", "Muted"},
    {"ALM_List", "Alarm list"},
    {"ALM_Current", "Current alarms"},
    {"ALM_History", "Last changes"},
    {"ALM_None", "None"},
    {"ALM_Off", "Off"},
    {"ALM_Suggestion", "Suggestion"},
    {"ALM_Sugg_Gas", "Low gas level"},
    {"ALM_Sugg_Vaporizer", "Vaporizer too cold on gas"},
    {"ALM_Sugg_Battery", "Battery out of range"},
    {"ALM_Sugg_Detonation", "Detonation high"},
    {"ALM_Low_Limit", "Low limit"},
    {"ALM_High_Limit", "High limit"},
    {"ALM_Delay", "Delay, s"},
    {"ALM_Hysteresis", "Hysteresis"},
    {"ALM_Enabled", "Alarm on"},
    {"ALM_Only_Gas", "Only while on gas"},
    {"ALM_Remove", "Remove"},
    {"ALM_Back", "Back"},
    {"ALM_Empty_None", "empty: no limit"},
    {"ALM_Not_Number", "Not a number. Allowed:"},
};

// The keys that cached() can answer with a translation. A key used through cached() has to be
// listed here, otherwise it comes back untranslated even when the language file has a text for it.
constexpr const char* kCachedKeys[] = {
    "DIM_RPM",
    "DIM_H",
    "DIM_L",
    "DIM_ms",
    "DIM_sec",
    "DIM_Bar",
    "DIM_Volt",
    "DIM_km_H",
    "DIM_L_m3_H",
    "DIM_L_m3_100km",
    "DIM_Money",
    "Gas_Level",
    "CFG_SWL_Off",
    "CFG_SWL_WaitSet",
    "CFG_SWL_Collect",
    "CFG_SWL_WaitJob",
    "CFG_SWL_Working",
    "Diesel",
    "Gas",
    "Automat",
    "Switch_Mode",
    "Work_Diesel",
    "Work_Gas",
    "Device",
    "Yes",
    "No",
    "Cancel",
    "Set",
    "MSG_Are_You_Sure",
    "ComPort",
    "Turned_On",
    "Turned_Off",
    "Not_Connect",
    "Not_Paired",
    "Minimum",
    "Small",
    "Medium",
    "Large",
    "Maximum",
    "Start",
    "Stop",
    "Load",
    "Save",
    "Show",
    "Grid",
    "Measurer",
    "Yardstick",
    "Drives",
    "Start_Scanning",
    "Progress_Scanning",
    "Complete_Scanning",
    "Progress_Pairing",
    "Error_Pairing",
    "Complete_Pairing",
    "Type",
    "Form",
    "Page",
    "Left",
    "Center",
    "Right",
    "Quantity",
    "Addition",
    "Delete",
    "Fuel_Consumption",
    "Individual",
    "Averaging",
    "Averaging_Short",
    "CFG_LOG_Save",
    "File_Name",
    "Access_Denied",
    "Access_Allowed",
};

} // namespace

// This and the two spans below look into constant arrays that live as long as the program, so
// callers may keep them without copying.
std::span<const LNG_Type_record> Lang_Languages() {
    return kLanguages;
}
// An index into this span is the same row number that m_index and m_texts use.
std::span<const LangDefaultRow> Lang_DefaultTable() {
    return kDefaultTable;
}
std::span<const char* const> Lang_CachedKeys() {
    return kCachedKeys;
}

Language::Language(SettingsStore& settings, const Paths& paths,
                   std::function<QString()> systemLanguageCode)
    : m_settings(settings), m_paths(paths), m_systemCode(std::move(systemLanguageCode)) {
    int row = 0;
    for (const LangDefaultRow& r : kDefaultTable)
        m_index.insert(QString::fromUtf8(r.key).toLower(), row++);
}

// Has the form of the function the constructor takes, so it can be passed there, and another one
// can be given in its place to force a certain code.
QString Language::defaultSystemLanguageCode() {
    const QLocale::Language lang = QLocale::system().language();
    // Neither value names a real language. The empty result makes Lang_SystemDefault stop before
    // it searches the table.
    if (lang == QLocale::AnyLanguage || lang == QLocale::C)
        return {};
    return QLocale::languageToCode(lang);
}

// Turns the system's language code into a name from kLanguages. On a match it also sets m_current;
// without a code or a matching row it returns an empty text and leaves m_current as it was.
QString Language::Lang_SystemDefault() {
    const QString code = m_systemCode ? m_systemCode() : QString();
    if (code.isEmpty())
        return {};
    int found = -1;
    for (int i = 0; i < int(std::size(kLanguages)); ++i)
        if (code.compare(QLatin1String(kLanguages[i].Teg), Qt::CaseInsensitive) == 0)
            found = i; // the last match wins
    if (found < 0)
        return {};
    // For the code "de" the match is at position 4, so m_current becomes a copy of the Deutsch row
    // with Num 5 and the result is "Deutsch". The number counts from 1, and it is set on the copy
    // because the table is constant.
    m_current = kLanguages[found];
    m_current.Num = found + 1;
    return QString::fromUtf8(kLanguages[found].Name);
}

void Language::Lang_Load() {
    const STS_Record& sts = m_settings.sts();
    QString language = sts.Run_App ? sts.Language : Lang_SystemDefault();

    const QStringList* translated = nullptr;
    if (language != u"English") {
        translated = fileTexts(m_paths.languageFolder + u'/' + language + QStringLiteral(".lng"));
        if (!translated)
            language = QStringLiteral("English");
    }

    if (translated) {
        m_texts = *translated;
    } else {
        if (m_english.isEmpty()) {
            m_english.reserve(int(std::size(kDefaultTable)));
            for (const LangDefaultRow& r : kDefaultTable)
                m_english.append(QString::fromUtf8(*r.text ? r.text : r.key));
        }
        m_texts = m_english;
    }
    m_loaded = true;

    // The language settled on, and the mark that the loader has run, go into the settings once
    // the texts are there: whoever follows the language reads texts that match it.
    const bool wasLoading = std::exchange(m_loading, true);
    {
        auto e = m_settings.edit();
        e->Language = language;
        e->Run_App = true;
    }
    m_loading = wasLoading;
}

// Returns the texts of a language file and reads it only when needed. The last file read
// successfully is remembered with its time and size, so repeated loads of an unchanged file cost
// just a look at the directory entry. The pointer leads into m_file and is good until a later call
// reads a file again. Null means that the path is not a file or could not be read as a language
// file.
const QStringList* Language::fileTexts(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return nullptr;
    // Taken before the file is read: if the file changes in the meantime, the stored time no
    // longer fits and the next call reads it again.
    const QDateTime modified = info.lastModified();
    // All three must agree. The size catches a change in length that left the time as it was.
    if (m_file.path == path && m_file.modified == modified && m_file.size == info.size())
        return &m_file.texts;
    std::optional<QStringList> texts = Lang_ReadFile(path);
    // A failed read leaves the remembered file alone, so returning to the previous language still
    // needs no reading.
    if (!texts)
        return nullptr;
    m_file = FileTexts{path, modified, info.size(), std::move(*texts)};
    return &m_file.texts;
}

// Drops only the active texts. The cached texts stay available to cached(), and the remembered
// file lets the next Lang_Load do without reading it again.
void Language::Lang_Free() {
    m_texts.clear();
    m_loaded = false;
}

// Finds a text by its key in any case: with English active, "dim_rpm" gives "rpm". A key that has
// no row, or whose text is empty, comes back as the caller wrote it, so something can always be
// shown.
QString Language::Lang_Text(const QString& key) {
    // Remembers whether this call did the loading, so that it frees only what it loaded. Texts
    // that were already loaded stay for whoever loaded them. Code that needs many texts should
    // load once around them, as Lang_CacheTexts does.
    const bool bracket = !m_loaded;
    if (bracket)
        Lang_Load();
    QString text;
    // The result is a row number, and value() gives an empty string for a row beyond the end of
    // the list, so a list that is too short ends in the key as well.
    const auto it = m_index.constFind(key.toLower());
    if (it != m_index.constEnd())
        text = m_texts.value(*it);
    // The text found is a string of its own and survives the clearing of m_texts.
    if (bracket)
        Lang_Free();
    return text.isEmpty() ? key : text;
}

// Rebuilds the whole cache in the language now set. The cache does not follow later changes by
// itself: until this is called again, cached() goes on giving the texts of the earlier language.
void Language::Lang_CacheTexts() {
    // Loading here keeps the texts in place for the whole loop; otherwise each Lang_Text call
    // would load and free them on its own.
    const bool bracket = !m_loaded;
    if (bracket)
        Lang_Load();
    m_cached.clear();
    for (const char* k : kCachedKeys) {
        const QString key = QString::fromLatin1(k);
        m_cached.insert(key.toLower(), Lang_Text(key));
    }
    if (bracket)
        Lang_Free();
}

// Never loads anything, which is why it can be const. Before the first Lang_CacheTexts every key
// comes back unchanged, and so does a key outside kCachedKeys at any time.
QString Language::cached(const QString& key) const {
    return m_cached.value(key.toLower(), key);
}

// Gives names in the form the language setting takes. English stands first because it is built in
// and must be on offer even when the folder is missing or empty; the others follow in whatever
// order the file system lists them. The part before the first dot is the name, so "Polish.lng" is
// offered as "Polish".
QStringList Language::Lang_Choices() const {
    QStringList out{QStringLiteral("English")};
    const QDir dir(m_paths.languageFolder);
    for (const QString& name :
         dir.entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Unsorted))
        out << name.section(u'.', 0, 0);
    return out;
}

} // namespace vodash
