#!/usr/bin/env bash
# Prints an aircraft.cfg of one variant (CRLF line endings, as the simulator's
# own files have).
#   aircraft-cfg.sh FOLDER TITLE ENGINE EMPTY_LB ST4 ST5 ST2 ST3
set -euo pipefail
folder=$1 title=$2 engine=$3 empty=$4 s4=$5 s5=$6 s2=$7 s3=$8
sed 's/$/\r/' <<CFG
[fltsim.0]
title=Tessary Zel ${title} House Colours
sim=Zel_A3xx
model=
panel=
sound=
texture=
kb_checklists=Zel_A3xx_check
kb_reference=Zel_A3xx_ref
atc_id=F-WZEL
atc_airline=ZELAIR
atc_flight_number=318
atc_heavy=0
atc_parking_types=GATE,RAMP
atc_parking_codes=ZEL
description=Tessary Zel ${title}\n${engine} engines. Tessary Vantor series.

[fltsim.1]
title=Tessary Zel ${title} Demo Livery
sim=Zel_A3xx
model=
panel=
sound=
texture=demo
atc_id=F-WDEM
atc_airline=ZELAIR
atc_flight_number=319
ui_manufacturer=Tessary
ui_type=${title%% *}
ui_variation=Demo Livery
description=Demo livery of the ${folder}.

[General]
atc_type=ZEL
atc_model=${title%%-*}
editable=1
performance=Engines: ${engine}\nCruise: M0.78

[WEIGHT_AND_BALANCE]
max_gross_weight = 169756  // (pounds)
empty_weight = ${empty}    // (pounds)

reference_datum_position     =  0.0, 0.0, 0.0       // (feet) distance from FlightSim Reference position
empty_weight_CG_position     = -3.5, 0.0, 0.0       // (feet) longitudinal, lateral, vertical distance from reference datum

max_number_of_stations = 50

station_load.0 = 170, 40.0, -1.5, 0.0     // Pilot
station_load.1 = 170, 40.0,  1.5, 0.0     // Co-Pilot
station_load.2 = ${s2}, 16.0, 0.0, 0.0    // Forward Cargo
station_load.3 = ${s3}, 0.0, 0.0, 0.0     // Aft Cargo
station_load.4 = ${s4}, 26.0, 0.0, 0.0    // Business Class
station_load.5 = ${s5}, 0.0, 0.0, 0.0     // Economy Class

;Moments of Inertia
empty_weight_pitch_MOI = 2107436
empty_weight_roll_MOI  = 1310934
empty_weight_yaw_MOI   = 3278127
empty_weight_coupled_MOI = 0

[Electrical]
//BusType, MaxAmpLoad, MinVoltage       BusTypes: MainBus = 0, AvionicsBus = 1, BatteryBus = 2, HotBatteryBus = 3
flap_motor = 0, 5 , 17.0
gear_motor = 0, 5 , 17.0
autopilot = 0, 5 , 17.0
avionics_bus = 0, 10, 17.0
avionics = 1, 5 , 17.0
pitot_heat = 0, 2 , 17.0
additional_system = 0, 20, 17.0
marker_beacon = 1, 2 , 17.0
gear_warning = 0, 2 , 17.0
fuel_pump = 0, 5 , 17.0
starter1 = 0, 20, 17.0
light_nav = 0, 5 , 17.0
light_beacon = 0, 5 , 17.0
light_landing = 0, 5 , 17.0
light_taxi = 0, 5 , 17.0
light_strobe = 0, 5 , 17.0
light_panel = 0, 5 , 17.0

[Radios]
// Radio Type = availiable, standby frequency, has glide slope
Audio.1 = 1
Com.1 = 1, 1
Com.2 = 1, 1
Nav.1 = 1, 1, 1
Nav.2 = 1, 1, 0
Adf.1 = 1
Transponder.1 = 1
Marker.1 = 1

[fuel]
Center1 = -4.0, 0.0, -1.0, 2179.0, 0.0
LeftMain = -6.0, -15.0, 0.0, 1816.0, 0.0
RightMain = -6.0, 15.0, 0.0, 1816.0, 0.0
LeftAux = -8.0, -30.0, 1.0, 230.0, 0.0
RightAux = -8.0, 30.0, 1.0, 230.0, 0.0
fuel_type = 2
number_of_tank_selectors = 1

[airplane_geometry]
wing_area = 1317.5
wing_span = 111.8
wing_root_chord = 20.0
CFG
