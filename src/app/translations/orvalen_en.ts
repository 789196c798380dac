<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ko">
<context>
    <name>Orvalen</name>
    <message>
        <source>확인</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>RS232 시리얼 통신 포트</source>
        <translation>RS232 serial port</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>CAN Repeater 동작 설정</source>
        <translation>CAN repeater settings</translation>
    </message>
    <message>
        <source>User BPS 1</source>
        <translation>User BPS 1</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>User BPS 2</source>
        <translation>User BPS 2</translation>
    </message>
    <message>
        <source>User BPS 3</source>
        <translation>User BPS 3</translation>
    </message>
    <message>
        <source>User BPS 4</source>
        <translation>User BPS 4</translation>
    </message>
    <message>
        <source>User BPS 5</source>
        <translation>User BPS 5</translation>
    </message>
    <message>
        <source>User BPS 6</source>
        <translation>User BPS 6</translation>
    </message>
    <message>
        <source>CAN 송신 Mailbox 사용 개수:</source>
        <translation>CAN Tx mailboxes:</translation>
    </message>
    <message>
        <source>CAN 송신 Timeout(msec):</source>
        <translation>CAN Tx timeout (ms):</translation>
    </message>
    <message>
        <source>(200~1000)</source>
        <translation>(200~1000)</translation>
    </message>
    <message>
        <source>CAN 수신 저장 버퍼 개수:</source>
        <translation>CAN Rx buffers:</translation>
    </message>
    <message>
        <source>(50 ~ 500)</source>
        <translation>(50 ~ 500)</translation>
    </message>
    <message>
        <source>CAN 0/1 통신 채널 측 CAN 통신 속도를 다르게 사용</source>
        <translation>Use different bit rates on CAN0 and CAN1</translation>
    </message>
    <message>
        <source>CAN 0채널 통신 속도</source>
        <translation>CAN0 bit rate</translation>
    </message>
    <message>
        <source>DIP 스위치 선택</source>
        <translation>Set by DIP switch</translation>
    </message>
    <message>
        <source>CAN 1채널 통신 속도</source>
        <translation>CAN1 bit rate</translation>
    </message>
    <message>
        <source>설정값 읽기</source>
        <translation>Read settings</translation>
    </message>
    <message>
        <source>기본값 설정</source>
        <translation>Load defaults</translation>
    </message>
    <message>
        <source>설정값 쓰기</source>
        <translation>Write settings</translation>
    </message>
    <message>
        <source>CAN 0채널 통신 상태 정보</source>
        <translation>CAN0 bus status</translation>
    </message>
    <message>
        <source>CAN0 송신 완료 카운터</source>
        <translation>CAN0 Tx complete</translation>
    </message>
    <message>
        <source>CAN0 수신 완료 카운터</source>
        <translation>CAN0 Rx complete</translation>
    </message>
    <message>
        <source>CAN0 Bus-Off 발생 카운터</source>
        <translation>CAN0 bus-off</translation>
    </message>
    <message>
        <source>CAN0 송신 Warning 상태 발생 카운터</source>
        <translation>CAN0 Tx error warning</translation>
    </message>
    <message>
        <source>CAN0 수신 Warning 상태 발생 카운터</source>
        <translation>CAN0 Rx error warning</translation>
    </message>
    <message>
        <source>CAN0 수신 버퍼 Over-write 발생 카운터</source>
        <translation>CAN0 Rx buffer overrun</translation>
    </message>
    <message>
        <source>CAN0 에러 인터럽트 발생 카운터</source>
        <translation>CAN0 error interrupts</translation>
    </message>
    <message>
        <source>CAN0 Stuff 에러 발생 카운터</source>
        <translation>CAN0 stuff errors</translation>
    </message>
    <message>
        <source>CAN0 Form 에러 발생 카운터</source>
        <translation>CAN0 form errors</translation>
    </message>
    <message>
        <source>CAN0 Ack 에러 발생 카운터</source>
        <translation>CAN0 ACK errors</translation>
    </message>
    <message>
        <source>CAN0 Bit 에러 발생 카운터</source>
        <translation>CAN0 bit errors</translation>
    </message>
    <message>
        <source>CAN0 CRC 에러 발생 카운터</source>
        <translation>CAN0 CRC errors</translation>
    </message>
    <message>
        <source>CAN 1채널 통신 상태 정보</source>
        <translation>CAN1 bus status</translation>
    </message>
    <message>
        <source>CAN1 송신 완료 카운터</source>
        <translation>CAN1 Tx complete</translation>
    </message>
    <message>
        <source>CAN1 수신 완료 카운터</source>
        <translation>CAN1 Rx complete</translation>
    </message>
    <message>
        <source>CAN1 Bus-Off 발생 카운터</source>
        <translation>CAN1 bus-off</translation>
    </message>
    <message>
        <source>CAN1 송신 Warning 상태 발생 카운터</source>
        <translation>CAN1 Tx error warning</translation>
    </message>
    <message>
        <source>CAN1 수신 Warning 상태 발생 카운터</source>
        <translation>CAN1 Rx error warning</translation>
    </message>
    <message>
        <source>CAN1 수신 버퍼 Over-write 발생 카운터</source>
        <translation>CAN1 Rx buffer overrun</translation>
    </message>
    <message>
        <source>CAN1 에러 인터럽트 발생 카운터</source>
        <translation>CAN1 error interrupts</translation>
    </message>
    <message>
        <source>CAN1 Stuff 에러 발생 카운터</source>
        <translation>CAN1 stuff errors</translation>
    </message>
    <message>
        <source>CAN1 Form 에러 발생 카운터</source>
        <translation>CAN1 form errors</translation>
    </message>
    <message>
        <source>CAN1 Ack 에러 발생 카운터</source>
        <translation>CAN1 ACK errors</translation>
    </message>
    <message>
        <source>CAN1 Bit 에러 발생 카운터</source>
        <translation>CAN1 bit errors</translation>
    </message>
    <message>
        <source>CAN1 CRC 에러 발생 카운터</source>
        <translation>CAN1 CRC errors</translation>
    </message>
    <message>
        <source>Firmware S/W</source>
        <translation>Firmware S/W</translation>
    </message>
    <message>
        <source>F/W 버전 읽기</source>
        <translation>Read F/W version</translation>
    </message>
    <message>
        <source>F/W Update</source>
        <translation>F/W Update</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>CAN 통신 리셋</source>
        <translation>Reset CAN</translation>
    </message>
    <message>
        <source>종료</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>BRP(= Baudrate Prescaler)</source>
        <translation>BRP(= Baudrate Prescaler)</translation>
    </message>
    <message>
        <source>TS1(= Time Segment1)</source>
        <translation>TS1(= Time Segment1)</translation>
    </message>
    <message>
        <source>TS2(= Time Segment2)</source>
        <translation>TS2(= Time Segment2)</translation>
    </message>
    <message>
        <source>계산된 CAN BPS</source>
        <translation>Resulting bit rate</translation>
    </message>
    <message>
        <source>계산된 CAN Sampling Point</source>
        <translation>Resulting sample point</translation>
    </message>
    <message>
        <source>( 10K ~ 1M BPS 범위 설정 지원 )</source>
        <translation>( supported: 10K ~ 1M BPS )</translation>
    </message>
    <message>
        <source>( 50% ~ 100% 범위 설정 지원 )</source>
        <translation>( supported: 50% ~ 100% )</translation>
    </message>
    <message>
        <source>CAN BPS 계산식 = ((36000000 / (BRP + 1)) / (TS1 + TS2 + 3)</source>
        <translation>CAN bit rate = ((36000000 / (BRP + 1)) / (TS1 + TS2 + 3)</translation>
    </message>
    <message>
        <source>CAN Sampling Point 계산식 = ((TS1 + 2) / (TS1 + TS2 + 3)) * 100</source>
        <translation>CAN sample point = ((TS1 + 2) / (TS1 + TS2 + 3)) * 100</translation>
    </message>
    <message>
        <source>[ 주의 사항 ]</source>
        <translation>[ Notes ]</translation>
    </message>
    <message>
        <source>1) TS1 &gt; TS2</source>
        <translation>1) TS1 &gt; TS2</translation>
    </message>
    <message>
        <source>2) CAN Sampling Point는 70% ~ 80% 범위로 사용 바랍니다</source>
        <translation>2) Keep the sample point between 70% and 80%</translation>
    </message>
    <message>
        <source>Orvalen 정보(&amp;A)...</source>
        <translation>&amp;About Orvalen...</translation>
    </message>
    <message>
        <source>Orvalen 정보</source>
        <translation>About Orvalen</translation>
    </message>
    <message>
        <source>Orvalen, 버전 </source>
        <translation>Orvalen, version </translation>
    </message>
    <message>
        <source>Copyright (C) Orvalen</source>
        <translation>Copyright (C) Orvalen</translation>
    </message>
    <message>
        <source>메시지 표시창</source>
        <translation>Message line</translation>
    </message>
    <message>
        <source>Orvalen에 연결된 RS232 통신 포트를 선택하시길 바랍니다</source>
        <translation>Select the RS232 port the Orvalen repeater is connected to</translation>
    </message>
    <message>
        <source>[ERROR]: 지정한 시리얼 포트를 여는데 실패했습니다</source>
        <translation>[ERROR]: Could not open the selected serial port</translation>
    </message>
    <message>
        <source>Orvalen 제품에 정상적으로 RS232 통신을 연결하였습니다</source>
        <translation>RS232 link to the Orvalen repeater established</translation>
    </message>
    <message>
        <source>[INFO]: 연결된 단말기는 Orvalen 제품이 아닙니다</source>
        <translation>[INFO]: The connected device is not an Orvalen product</translation>
    </message>
    <message>
        <source>[ERROR]: 연결된 단말기로부터 응답이 없습니다</source>
        <translation>[ERROR]: No response from the connected device</translation>
    </message>
    <message>
        <source>Orvalen 제품에 연결된 RS232 통신 연결을 해제하였습니다</source>
        <translation>RS232 link to the Orvalen repeater closed</translation>
    </message>
    <message>
        <source>App S/W 실행 중,  V%u.%u</source>
        <translation>App S/W running,  V%u.%u</translation>
    </message>
    <message>
        <source>Boot S/W 실행 중,  V%u.%u</source>
        <translation>Boot S/W running,  V%u.%u</translation>
    </message>
    <message>
        <source>Unknown Device</source>
        <translation>Unknown Device</translation>
    </message>
    <message>
        <source>통신 상태 모니터링 시작</source>
        <translation>Start bus monitoring</translation>
    </message>
    <message>
        <source>BRP</source>
        <translation>BRP</translation>
    </message>
    <message>
        <source>TS1</source>
        <translation>TS1</translation>
    </message>
    <message>
        <source>TS2</source>
        <translation>TS2</translation>
    </message>
    <message>
        <source>연결된 단말기로부터 응답이 없습니다</source>
        <translation>No response from the connected device</translation>
    </message>
    <message>
        <source>20K BPS</source>
        <translation>20K BPS</translation>
    </message>
    <message>
        <source>25K BPS</source>
        <translation>25K BPS</translation>
    </message>
    <message>
        <source>40K BPS</source>
        <translation>40K BPS</translation>
    </message>
    <message>
        <source>50K BPS</source>
        <translation>50K BPS</translation>
    </message>
    <message>
        <source>100K BPS</source>
        <translation>100K BPS</translation>
    </message>
    <message>
        <source>125K BPS</source>
        <translation>125K BPS</translation>
    </message>
    <message>
        <source>200K BPS</source>
        <translation>200K BPS</translation>
    </message>
    <message>
        <source>250K BPS</source>
        <translation>250K BPS</translation>
    </message>
    <message>
        <source>500K BPS</source>
        <translation>500K BPS</translation>
    </message>
    <message>
        <source>1M BPS</source>
        <translation>1M BPS</translation>
    </message>
    <message>
        <source>User BPS1</source>
        <translation>User BPS1</translation>
    </message>
    <message>
        <source>user BPS2</source>
        <translation>user BPS2</translation>
    </message>
    <message>
        <source>User BPS3</source>
        <translation>User BPS3</translation>
    </message>
    <message>
        <source>user BPS4</source>
        <translation>user BPS4</translation>
    </message>
    <message>
        <source>User BPS5</source>
        <translation>User BPS5</translation>
    </message>
    <message>
        <source>user BPS6</source>
        <translation>user BPS6</translation>
    </message>
    <message>
        <source>현재 CAN BPS 설정 정보는 지원 범위를 벗어난 잘못된 설정 정보입니다</source>
        <translation>The current CAN bit-rate setting is outside the supported range</translation>
    </message>
    <message>
        <source>Min Used</source>
        <translation>Min Used</translation>
    </message>
    <message>
        <source>Max Used</source>
        <translation>Max Used</translation>
    </message>
    <message>
        <source>CAN Repeater 동작 설정 정보를 읽는데 실패했습니다</source>
        <translation>Reading the CAN repeater settings failed</translation>
    </message>
    <message>
        <source>CAN Repeater 동작 설정 정보를 정상적으로 읽었습니다</source>
        <translation>CAN repeater settings read</translation>
    </message>
    <message>
        <source>CAN Repeater 기본값 설정 명령을 정상적으로 수행하였습니다</source>
        <translation>CAN repeater settings applied</translation>
    </message>
    <message>
        <source>CAN Repeater 기본값 설정 명령을 수행하는데 실패했습니다</source>
        <translation>Applying the CAN repeater settings failed</translation>
    </message>
    <message>
        <source>CAN 1채널에 사용할 User BPS%d 설정 정보가 정상 입력되지 않았습니다</source>
        <translation>User BPS%d, selected for CAN1, has no valid bit timing</translation>
    </message>
    <message>
        <source>카운터 보기(&amp;K)...</source>
        <translation>&amp;Counter view...</translation>
    </message>
    <message>
        <source>카운터 보기 - Orvalen</source>
        <translation>Counter view - Orvalen</translation>
    </message>
    <message>
        <source>카운터</source>
        <translation>Counter</translation>
    </message>
    <message>
        <source>현재값</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Δ (변화량)</source>
        <translation>Δ (change)</translation>
    </message>
    <message>
        <source>초당 (최근 1초)</source>
        <translation>/s (last 1 s)</translation>
    </message>
    <message>
        <source>초당 (최근 1분)</source>
        <translation>/s (last 1 min)</translation>
    </message>
    <message>
        <source>상태</source>
        <translation>State</translation>
    </message>
    <message>
        <source>⚠ 오류 증가</source>
        <translation>⚠ errors rising</translation>
    </message>
    <message>
        <source>↻ 되돌아감 %1회</source>
        <translation>↻ wrapped %1×</translation>
    </message>
    <message>
        <source>대기 중: 주 화면에서 통신 상태 모니터링을 시작하면 값이 표시됩니다</source>
        <translation>Waiting: values appear once bus monitoring is started in the main window</translation>
    </message>
    <message>
        <source>● 모니터링 중</source>
        <translation>● Monitoring</translation>
    </message>
    <message>
        <source>■ 정지됨: %1</source>
        <translation>■ Stopped: %1</translation>
    </message>
    <message>
        <source>사용자가 모니터링을 중지했습니다</source>
        <translation>monitoring was stopped by the user</translation>
    </message>
    <message>
        <source>통신 포트를 닫았습니다</source>
        <translation>the serial port was closed</translation>
    </message>
    <message>
        <source>주 화면을 닫았습니다</source>
        <translation>the main window was closed</translation>
    </message>
    <message>
        <source>장치가 응답하지 않습니다</source>
        <translation>the device does not respond</translation>
    </message>
    <message>
        <source>잘못된 응답이 연속으로 들어왔습니다</source>
        <translation>several bad responses in a row</translation>
    </message>
    <message>
        <source>초당 증가량 (표에서 체크한 카운터, 최근 10분; CAN0 실선, CAN1 점선)</source>
        <translation>Increase per second (counters checked in the table, last 10 min; CAN0 solid, CAN1 dashed)</translation>
    </message>
    <message>
        <source>시각</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Δ 초기화(&amp;R)</source>
        <translation>&amp;Reset Δ</translation>
    </message>
    <message>
        <source>초당 증가량 (1/초)</source>
        <translation>Increase per second (1/s)</translation>
    </message>
    <message>
        <source>카운터 그래프</source>
        <translation>Counter plot</translation>
    </message>
    <message>
        <source>%1: 최근 %2/초, 최고 %3/초</source>
        <translation>%1: latest %2/s, highest %3/s</translation>
    </message>
    <message>
        <source>표에서 카운터를 체크하면 여기에 그래프를 그립니다</source>
        <translation>Check counters in the table to plot them here</translation>
    </message>
    <message>
        <source>%1: %2/초</source>
        <translation>%1: %2/s</translation>
    </message>
    <message>
        <source>카운터 표</source>
        <translation>Counter table</translation>
    </message>
    <message>
        <source>이미지 저장(&amp;I)...</source>
        <translation>Save &amp;image...</translation>
    </message>
    <message>
        <source>그래프 이미지 저장 (PNG)</source>
        <translation>Save plot image (PNG)</translation>
    </message>
    <message>
        <source>PNG 이미지 (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message>
        <source>[ERROR]: 그래프 이미지를 저장할 수 없습니다: %1</source>
        <translation>[ERROR]: Could not save the plot image: %1</translation>
    </message>
    <message>
        <source>CSV 기록 시작(&amp;L)...</source>
        <translation>Start CSV &amp;log...</translation>
    </message>
    <message>
        <source>CSV 기록 중지(&amp;L)</source>
        <translation>Stop CSV &amp;log</translation>
    </message>
    <message>
        <source> - CSV 기록 중</source>
        <translation> - CSV log running</translation>
    </message>
    <message>
        <source>CSV 기록이 진행 중입니다: %1</source>
        <translation>A CSV log is running: %1</translation>
    </message>
    <message>
        <source>종료하면 기록이 끝납니다. 종료할까요?</source>
        <translation>Exiting ends the log. Exit now?</translation>
    </message>
    <message>
        <source>카운터 기록 파일 (CSV)</source>
        <translation>Counter log file (CSV)</translation>
    </message>
    <message>
        <source>CSV 파일 (*.csv);;모든 파일 (*)</source>
        <translation>CSV files (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>CSV 기록 안 함</source>
        <translation>No CSV log</translation>
    </message>
    <message>
        <source>기록 중: %1</source>
        <translation>Logging to: %1</translation>
    </message>
    <message>
        <source>[ERROR]: 기록 파일을 만들 수 없습니다: %1 (%2)</source>
        <translation>[ERROR]: Cannot create the log file: %1 (%2)</translation>
    </message>
    <message>
        <source>[ERROR]: 기록 파일에 쓰지 못해 기록을 중지했습니다: %1 (%2). 모니터링은 계속됩니다</source>
        <translation>[ERROR]: Logging stopped, the log file cannot be written: %1 (%2). Monitoring goes on</translation>
    </message>
    <message>
        <source>통신 상태 모니터링 중지</source>
        <translation>Stop bus monitoring</translation>
    </message>
    <message>
        <source>CAN 통신 상태 모니터링을 시작하였습니다</source>
        <translation>CAN bus monitoring started</translation>
    </message>
    <message>
        <source>CAN 통신 상태 모니터링을 중지하였습니다</source>
        <translation>CAN bus monitoring stopped</translation>
    </message>
    <message>
        <source>[ERROR]: 모니터링 중 통신 에러가 발생하여 모니터링을 중지합니다</source>
        <translation>[ERROR]: Link error during monitoring; monitoring stopped</translation>
    </message>
    <message>
        <source>Orvalen 제품 Firmware S/W 버전을 정상적으로 읽었습니다</source>
        <translation>Orvalen firmware version read</translation>
    </message>
    <message>
        <source>CAN 통신 리셋 명령을 정상적으로 수행하였습니다</source>
        <translation>CAN reset done</translation>
    </message>
    <message>
        <source>CAN 통신 리셋 명령을 수행하는데 실패했습니다</source>
        <translation>CAN reset failed</translation>
    </message>
    <message>
        <source>연결된 단말기는 Orvalen 제품이 아닙니다</source>
        <translation>The connected device is not an Orvalen product</translation>
    </message>
    <message>
        <source>%s 포트가 없습니다. 어댑터가 연결되어 있는지 확인하십시오.</source>
        <translation>Port %s does not exist. Check that the adapter is plugged in.</translation>
    </message>
    <message>
        <source>%s 포트를 다른 프로그램 %s (프로세스 %ld)가 사용 중입니다. 그 프로그램을 닫고 다시 시도하십시오.</source>
        <translation>Port %s is in use by %s (process %ld). Close that program and try again.</translation>
    </message>
    <message>
        <source>%s 포트를 다른 프로그램이 사용 중입니다. 그 프로그램을 닫고 다시 시도하십시오.</source>
        <translation>Port %s is in use by another program. Close that program and try again.</translation>
    </message>
    <message>
        <source>%s 포트를 열 권한이 없습니다. 사용자를 dialout 그룹에 추가한 뒤 다시 로그인하십시오 (sudo usermod -aG dialout $USER).</source>
        <translation>No permission to open port %s. Add your user to the dialout group and log in again (sudo usermod -aG dialout $USER).</translation>
    </message>
    <message>
        <source>%s 경로의 심볼릭 링크가 순환하거나 너무 깊게 중첩되어 있습니다. 장치 자체의 경로(예: /dev/ttyUSB0)를 지정하십시오.</source>
        <translation>The symbolic links of %s loop or are nested too deeply. Give the device&apos;s own path (e.g. /dev/ttyUSB0).</translation>
    </message>
    <message>
        <source>포트 경로가 시스템이 허용하는 길이보다 깁니다. 장치 자체의 경로(예: /dev/ttyUSB0)를 지정하십시오.</source>
        <translation>The port path is longer than the system allows. Give the device&apos;s own path (e.g. /dev/ttyUSB0).</translation>
    </message>
    <message>
        <source>%s 포트를 115200 bit/s 8N1로 설정할 수 없습니다. 시리얼 장치인지 확인하십시오.</source>
        <translation>Port %s cannot be set to 115200 bit/s 8N1. Check that it is a serial device.</translation>
    </message>
    <message>
        <source>일련번호: %s</source>
        <translation>Serial number: %s</translation>
    </message>
    <message>
        <source>[INFO]: USB 시리얼 어댑터의 지연 타이머(latency timer)가 %d ms여서 모든 응답이 그만큼 늦어집니다.</source>
        <translation>[INFO]: The USB serial adapter&apos;s latency timer is %d ms, so every response arrives that much later.</translation>
    </message>
    <message>
        <source>1 ms로 낮추려면: echo 1 | sudo tee %s
항상 적용하려면 udev 규칙: %s</source>
        <translation>To lower it to 1 ms: echo 1 | sudo tee %s
To make it permanent, a udev rule: %s</translation>
    </message>
    <message>
        <source>[ERROR]: %s 포트가 사라졌습니다. 어댑터를 다시 꽂으십시오</source>
        <translation>[ERROR]: Serial port %s disappeared. Plug the adapter back in</translation>
    </message>
    <message>
        <source>[ERROR]: F/W Update의 &apos;%s&apos; 단계에서 포트가 사라졌습니다. 리피터가 부트 펌웨어에서 기다리고 있을 수 있습니다. 어댑터를 다시 꽂은 뒤 포트를 열고 F/W Update를 다시 누르십시오</source>
        <translation>[ERROR]: The port disappeared during the F/W Update step &apos;%s&apos;. The repeater may be waiting in its boot firmware. Plug the adapter back in, open the port and press F/W Update again</translation>
    </message>
    <message>
        <source>(사라짐)</source>
        <translation>(gone)</translation>
    </message>
    <message>
        <source>이 포트는 사라졌습니다. 어댑터를 다시 꽂으십시오.</source>
        <translation>This port has disappeared. Plug the adapter back in.</translation>
    </message>
    <message>
        <source>[INFO]: 어댑터가 %s 포트로 돌아왔습니다. Open을 누르면 다시 연결합니다</source>
        <translation>[INFO]: The adapter is back on port %s. Press Open to reconnect</translation>
    </message>
    <message>
        <source>돌아온 포트 자동으로 다시 열기</source>
        <translation>Reopen a returned port by itself</translation>
    </message>
    <message>
        <source>[ERROR]: 지정한 Firmware S/W File을 읽는데 실패했습니다</source>
        <translation>[ERROR]: Could not read the selected firmware file</translation>
    </message>
    <message>
        <source>[ERROR]: 지정한 Firmware S/W File에 유효한 데이터가 없습니다</source>
        <translation>[ERROR]: The selected firmware file holds no valid data</translation>
    </message>
    <message>
        <source>[ERROR]: 지정한 Firmware S/W File 용량이 App S/W 최대 크기을 초과 합니다</source>
        <translation>[ERROR]: The selected firmware file exceeds the maximum App S/W size</translation>
    </message>
    <message>
        <source>[ERROR]: 지정한 Firmware S/W File 용량이 App S/W 최소 크기 미만 입니다</source>
        <translation>[ERROR]: The selected firmware file is below the minimum App S/W size</translation>
    </message>
    <message>
        <source>[ERROR]: 지정한 Firmware S/W File에서 이미지 데이터를 복사하는데 실패했습니다</source>
        <translation>[ERROR]: Could not copy the image data from the selected firmware file</translation>
    </message>
    <message>
        <source>[ERROR]: 지정한 Firmware S/W File은 지원하는 파일 포맷이 아닙니다</source>
        <translation>[ERROR]: The selected firmware file is not in a supported format</translation>
    </message>
    <message>
        <source>[INFO]: Update할 Firmware S/W Image 파일을 지정하시길 바랍니다</source>
        <translation>[INFO]: Select the firmware image file to update with</translation>
    </message>
    <message>
        <source>[INFO]: Firmware S/W Update 진행 중...</source>
        <translation>[INFO]: Firmware update in progress...</translation>
    </message>
    <message>
        <source>[ERROR]: Firmware S/W Update 실패 ???</source>
        <translation>[ERROR]: Firmware update failed ???</translation>
    </message>
    <message>
        <source>Firmware S/W Update 실패 - %s</source>
        <translation>Firmware update failed - %s</translation>
    </message>
    <message>
        <source>Binary Files (*.bin)</source>
        <translation>Binary Files (*.bin)</translation>
    </message>
    <message>
        <source>Firmware S/W Update 진행 상황</source>
        <translation>Firmware update progress</translation>
    </message>
    <message>
        <source>Flash Updating : %d %%</source>
        <translation>Flash Updating : %d %%</translation>
    </message>
    <message>
        <source>[INFO]: Firmware S/W 동작 상태 체크 중 ...</source>
        <translation>[INFO]: Checking the running firmware ...</translation>
    </message>
    <message>
        <source>[ERROR]: Firmware S/W 동작 상태 체크 중 에러 발생</source>
        <translation>[ERROR]: Checking the running firmware failed</translation>
    </message>
    <message>
        <source>[INFO]: Boot S/W 실행 호출 중 ...</source>
        <translation>[INFO]: Calling the boot firmware ...</translation>
    </message>
    <message>
        <source>[ERROR]: Boot S/W 실행 호출 동작 중 에러 발생</source>
        <translation>[ERROR]: Calling the boot firmware failed</translation>
    </message>
    <message>
        <source>[INFO]: Boot S/W 실행 여부 체크 중 ...</source>
        <translation>[INFO]: Checking that the boot firmware runs ...</translation>
    </message>
    <message>
        <source>[ERROR]: Boot S/W 호출 실행에 실패했습니다</source>
        <translation>[ERROR]: The boot firmware did not start</translation>
    </message>
    <message>
        <source>[INFO]: Flash Update 준비 중 ...</source>
        <translation>[INFO]: Preparing the flash update ...</translation>
    </message>
    <message>
        <source>[ERROR]: Flash Update 준비 동작 중 에러 발생</source>
        <translation>[ERROR]: Preparing the flash update failed</translation>
    </message>
    <message>
        <source>[INFO]: Flash Erasing 동작 중 ...</source>
        <translation>[INFO]: Erasing the flash ...</translation>
    </message>
    <message>
        <source>[ERROR]: Flash Erasing 동작 중 에러 발생</source>
        <translation>[ERROR]: Erasing the flash failed</translation>
    </message>
    <message>
        <source>[INFO]: Flash Update 동작 중 ...</source>
        <translation>[INFO]: Writing the flash ...</translation>
    </message>
    <message>
        <source>[ERROR]: Flash Updating 동작 중 에러 발생</source>
        <translation>[ERROR]: Writing the flash failed</translation>
    </message>
    <message>
        <source>[INFO]: Firmware Update 완료 및 App S/W 호출 중 ...</source>
        <translation>[INFO]: Finishing the update and starting the App S/W ...</translation>
    </message>
    <message>
        <source>[ERROR]: Firmware Update 완료 및 App S/W 호출 중 에러 발생</source>
        <translation>[ERROR]: Finishing the update and starting the App S/W failed</translation>
    </message>
    <message>
        <source>[INFO]: App S/W Update 정상 완료 체크 중 ...</source>
        <translation>[INFO]: Checking that the updated App S/W runs ...</translation>
    </message>
    <message>
        <source>[ERROR]: Update한 App S/W 실행에 실패했습니다</source>
        <translation>[ERROR]: The updated App S/W did not start</translation>
    </message>
    <message>
        <source>[INFO]: Firmware S/W Update 성공 !!!</source>
        <translation>[INFO]: Firmware update succeeded !!!</translation>
    </message>
    <message>
        <source>[ERROR]: Firmware S/W Update 작업을 시작하지 못했습니다</source>
        <translation>[ERROR]: The firmware update could not be started</translation>
    </message>
    <message>
        <source>표시 언어는 프로그램을 다시 시작하면 바뀝니다</source>
        <translation>The display language changes when the program is started again</translation>
    </message>
    <message>
        <source>진행 상태</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>User CAN BPS 설정</source>
        <translation>User CAN BPS setup</translation>
    </message>
    <message>
        <source>타이밍 찾기(&amp;F)...</source>
        <translation>&amp;Find timing...</translation>
    </message>
    <message>
        <source>비트 타이밍 도우미</source>
        <translation>Bit-timing assistant</translation>
    </message>
    <message>
        <source>예: 83.333k, 500000, 1M</source>
        <translation>e.g. 83.333k, 500000, 1M</translation>
    </message>
    <message>
        <source>75 (권장 범위 70~80 %의 가운데)</source>
        <translation>75 (middle of the advised 70-80 %)</translation>
    </message>
    <message>
        <source>사용(&amp;U)</source>
        <translation>&amp;Use</translation>
    </message>
    <message>
        <source>오차</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>%3 MHz 클럭에서 가능한 조합 %2개 중 가장 가까운 %1개입니다. 하나를 골라 사용을 누르십시오.</source>
        <translation>The best %1 of %2 valid combinations at %3 MHz. Pick one and press Use.</translation>
    </message>
    <message>
        <source>찾을 CAN BPS를 입력하십시오.</source>
        <translation>Type the bit rate to search for.</translation>
    </message>
    <message>
        <source>CAN BPS가 숫자가 아닙니다 (예: 83.333k, 500000, 1M).</source>
        <translation>The bit rate is not a number (e.g. 83.333k, 500000, 1M).</translation>
    </message>
    <message>
        <source>CAN BPS는 0.001 bit/s 단위까지만 지정할 수 있습니다.</source>
        <translation>The bit rate is finer than 0.001 bit/s.</translation>
    </message>
    <message>
        <source>CAN BPS는 10k에서 1M 사이여야 합니다.</source>
        <translation>The bit rate must lie between 10k and 1M.</translation>
    </message>
    <message>
        <source>Sampling Point가 숫자가 아닙니다 (예: 75 또는 87.5).</source>
        <translation>The sampling point is not a number (e.g. 75 or 87.5).</translation>
    </message>
    <message>
        <source>Sampling Point는 0.001 % 단위까지만 지정할 수 있습니다.</source>
        <translation>The sampling point is finer than 0.001 %.</translation>
    </message>
    <message>
        <source>Sampling Point는 50 %에서 100 % 사이여야 합니다.</source>
        <translation>The sampling point must lie between 50 % and 100 %.</translation>
    </message>
    <message>
        <source>%1 설정</source>
        <translation>Set %1</translation>
    </message>
    <message>
        <source>Firmware 이미지 파일</source>
        <translation>Firmware image file</translation>
    </message>
    <message>
        <source>Firmware 이미지 파일 선택</source>
        <translation>Choose firmware image</translation>
    </message>
    <message>
        <source>Orvalen 로고</source>
        <translation>Orvalen logo</translation>
    </message>
    <message>
        <source>CAN 리피터 설정 도구</source>
        <translation>CAN repeater configuration tool</translation>
    </message>
    <message>
        <source>CAN 통신 속도(&amp;B):</source>
        <translation>CAN &amp;bit rate:</translation>
    </message>
    <message>
        <source>샘플링 포인트 (%)(&amp;S):</source>
        <translation>&amp;Sampling point (%):</translation>
    </message>
    <message>
        <source>취소(&amp;C)</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>통신 속도 (bit/s)</source>
        <translation>Bit rate (bit/s)</translation>
    </message>
    <message>
        <source>샘플링 포인트</source>
        <translation>Sampling point</translation>
    </message>
    <message>
        <source>카운터 보기(&amp;K)</source>
        <translation>&amp;Counter view</translation>
    </message>
    <message>
        <source>Orvalen 가상 리피터, %s</source>
        <translation>Orvalen virtual repeater, %s</translation>
    </message>
    <message>
        <source>이미지 %1 바이트, CRC 0x%2 (장치에서 확인), %3초, 초당 %4 바이트</source>
        <translation>Image %1 bytes, CRC 0x%2 (checked by the device), %3 s, %4 bytes/s</translation>
    </message>
    <message>
        <source>설정을 파일로 저장(&amp;S)…</source>
        <translation>&amp;Save settings to file…</translation>
    </message>
    <message>
        <source>파일에서 설정 불러오기(&amp;L)…</source>
        <translation>&amp;Load settings from file…</translation>
    </message>
    <message>
        <source>파일과 비교(&amp;F)…</source>
        <translation>Compare with &amp;file…</translation>
    </message>
    <message>
        <source>설정을 파일로 저장</source>
        <translation>Save settings to file</translation>
    </message>
    <message>
        <source>설정 파일 불러오기</source>
        <translation>Load settings from file</translation>
    </message>
    <message>
        <source>리피터와 비교할 설정 파일</source>
        <translation>Settings file to compare with the repeater</translation>
    </message>
    <message>
        <source>설정 파일 (*.json);;모든 파일 (*)</source>
        <translation>Settings files (*.json);;All files (*)</translation>
    </message>
    <message>
        <source>[INFO]: 설정을 파일에 저장했습니다: %1</source>
        <translation>[INFO]: Settings saved to %1</translation>
    </message>
    <message>
        <source>저장한 설정은 리피터에서 마지막으로 읽거나 쓴 설정과 다릅니다:</source>
        <translation>The saved settings differ from those last read from or written to the repeater:</translation>
    </message>
    <message>
        <source>[ERROR]: 설정 파일을 저장할 수 없습니다: %1</source>
        <translation>[ERROR]: Cannot save the settings file %1</translation>
    </message>
    <message>
        <source>[ERROR]: 설정 파일을 불러올 수 없습니다: %1</source>
        <translation>[ERROR]: Cannot load the settings file %1</translation>
    </message>
    <message>
        <source>[INFO]: 파일의 설정을 불러왔습니다 (리피터에는 아직 쓰지 않았습니다)</source>
        <translation>[INFO]: Settings loaded from the file (not yet written to the repeater)</translation>
    </message>
    <message>
        <source>파일의 설정을 불러왔습니다: %1
일부 값은 리피터가 받는 값으로 바뀌었습니다.</source>
        <translation>Settings loaded from %1
Some values were changed to values the repeater takes.</translation>
    </message>
    <message>
        <source>%1: 파일 값 %2 → %3</source>
        <translation>%1: file value %2 → %3</translation>
    </message>
    <message>
        <source>[ERROR]: 파일과 비교하려면 포트를 열고 모니터링을 멈추세요</source>
        <translation>[ERROR]: To compare with a file, open the port and stop monitoring</translation>
    </message>
    <message>
        <source>[INFO]: 리피터의 설정을 파일과 비교했습니다</source>
        <translation>[INFO]: The repeater&apos;s settings were compared with the file</translation>
    </message>
    <message>
        <source>설정 비교 - Orvalen</source>
        <translation>Settings comparison - Orvalen</translation>
    </message>
    <message>
        <source>차이 없음: 리피터가 %1 의 설정을 그대로 가지고 있습니다.</source>
        <translation>No difference: the repeater holds the settings of %1.</translation>
    </message>
    <message>
        <source>리피터와 %1 의 설정이 다른 항목 (%2개):</source>
        <translation>Fields where the repeater and %1 differ (%2):</translation>
    </message>
    <message>
        <source>파일 값 중 리피터가 받는 값으로 바꾸어 비교한 것:</source>
        <translation>File values compared as the repeater takes them:</translation>
    </message>
    <message>
        <source>비교 결과</source>
        <translation>Comparison result</translation>
    </message>
    <message>
        <source>복사(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>닫기</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>파일을 읽을 수 없습니다: %1</source>
        <translation>The file cannot be read: %1</translation>
    </message>
    <message>
        <source>폴더입니다. 설정 파일을 고르세요.</source>
        <translation>It is a folder. Choose a settings file.</translation>
    </message>
    <message>
        <source>일반 파일이 아닙니다 (FIFO나 장치 등). 설정 파일을 고르세요.</source>
        <translation>It is not a regular file (a FIFO or a device, say). Choose a settings file.</translation>
    </message>
    <message>
        <source>%1 KiB보다 커서 설정 파일일 수 없습니다.</source>
        <translation>It is larger than %1 KiB, too large for a settings file.</translation>
    </message>
    <message>
        <source>JSON 형식이 아닙니다. 이 창이나 &apos;orvalenctl --json settings read&apos;가 저장한 파일에서 시작하세요.</source>
        <translation>It is not valid JSON. Start from a file saved by this window or by &apos;orvalenctl --json settings read&apos;.</translation>
    </message>
    <message>
        <source>리피터에 줄 수 없는 설정입니다: %1</source>
        <translation>It holds settings the repeater cannot be given: %1</translation>
    </message>
    <message>
        <source>통신 내용 보기(&amp;T)...</source>
        <translation>Line &amp;traffic…</translation>
    </message>
    <message>
        <source>통신 내용 - Orvalen</source>
        <translation>Line traffic - Orvalen</translation>
    </message>
    <message>
        <source>열기 후 ms, 방향 (-&gt; 보냄, &lt;- 받음), 명령, 판정, 바이트 (16진수)</source>
        <translation>ms since Open, direction (-&gt; sent, &lt;- received), command, judgement, bytes (hex)</translation>
    </message>
    <message>
        <source>통신 프레임 목록</source>
        <translation>Frames on the line</translation>
    </message>
    <message>
        <source>표시 멈춤(&amp;P)</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>표시 계속(&amp;P)</source>
        <translation>&amp;Resume</translation>
    </message>
    <message>
        <source>지우기(&amp;C)</source>
        <translation>&amp;Clear</translation>
    </message>
    <message>
        <source>트레이스로 저장(&amp;S)...</source>
        <translation>&amp;Save as trace…</translation>
    </message>
    <message>
        <source>프레임 %1개 보관 (최대 %2개)</source>
        <translation>%1 frames kept (at most %2)</translation>
    </message>
    <message>
        <source>표시 멈춤: 기록은 계속됩니다, 프레임 %1개 보관 (최대 %2개)</source>
        <translation>Paused: recording goes on, %1 frames kept (at most %2)</translation>
    </message>
    <message>
        <source>통신 내용을 트레이스로 저장</source>
        <translation>Save the line traffic as a trace</translation>
    </message>
    <message>
        <source>트레이스 파일 (*.txt);;모든 파일 (*)</source>
        <translation>Trace files (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>[ERROR]: 트레이스 파일을 저장할 수 없습니다: %1 (%2)</source>
        <translation>[ERROR]: Could not save the trace file: %1 (%2)</translation>
    </message>
    <message>
        <source>파일을 읽을 수 없습니다.</source>
        <translation>The file cannot be read.</translation>
    </message>
    <message>
        <source>파일이 없습니다</source>
        <translation>there is no such file</translation>
    </message>
    <message>
        <source>읽을 권한이 없습니다</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>설정은 JSON 객체 하나여야 합니다</source>
        <translation>The settings must be one JSON object</translation>
    </message>
    <message>
        <source>알 수 없는 키 &quot;%1&quot;이(가) 있습니다</source>
        <translation>Unknown key &quot;%1&quot;</translation>
    </message>
    <message>
        <source>키 &quot;%1&quot;이(가) 없습니다</source>
        <translation>The key &quot;%1&quot; is missing</translation>
    </message>
    <message>
        <source>키 &quot;%1&quot;(또는 &quot;%2&quot;)이(가) 없습니다</source>
        <translation>The key &quot;%1&quot; (or &quot;%2&quot;) is missing</translation>
    </message>
    <message>
        <source>%1은(는) 숫자 6개의 배열이어야 합니다</source>
        <translation>%1 must be an array of six numbers</translation>
    </message>
    <message>
        <source>%1은(는) 항목 6개의 배열이어야 합니다</source>
        <translation>%1 must be an array of six entries</translation>
    </message>
    <message>
        <source>%1은(는) 0부터 %2까지의 정수여야 합니다</source>
        <translation>%1 must be a whole number from 0 to %2</translation>
    </message>
    <message>
        <source>%1 (%2) %3은(는) 쓸 수 있는 비트 타이밍이 아닙니다. 빈 항목은 0으로, 아니면 비트 31을 켜고 BRP, TS1, TS2(TS1이 TS2보다 큼)로 10~1000 kbit/s가 되는 값을 주세요</source>
        <translation>%1 (%2) %3 is not a usable bit timing: give 0 for an empty entry, or a word with bit 31 set whose BRP, TS1 and TS2 (TS1 above TS2) give 10 to 1000 kbit/s</translation>
    </message>
    <message>
        <source>%1 %2와(과) %3 %4이(가) 서로 다릅니다. 하나를 고치고 다른 하나는 지우세요</source>
        <translation>%1 %2 and %3 %4 disagree; edit one of them and remove the other</translation>
    </message>
    <message>
        <source>%1은(는) &quot;set&quot;, &quot;brp&quot;, &quot;ts1&quot;, &quot;ts2&quot;를 가진 객체여야 합니다</source>
        <translation>%1 must be an object with &quot;set&quot;, &quot;brp&quot;, &quot;ts1&quot;, &quot;ts2&quot;</translation>
    </message>
    <message>
        <source>%1에 알 수 없는 키 &quot;%2&quot;이(가) 있습니다</source>
        <translation>%1 has an unknown key &quot;%2&quot;</translation>
    </message>
    <message>
        <source>%1은(는) true 또는 false여야 합니다</source>
        <translation>%1 must be true or false</translation>
    </message>
    <message>
        <source>%1은(는) 설정된 항목인데 &quot;%2&quot;이(가) 없습니다</source>
        <translation>%1 is set but has no &quot;%2&quot;</translation>
    </message>
    <message>
        <source>%1은(는) %2이지만 BRP, TS1, TS2로는 %3입니다. brp, ts1, ts2를 고치세요. 나머지는 그 값에서 정해집니다</source>
        <translation>%1 is %2 but BRP, TS1 and TS2 give %3; change brp, ts1 and ts2, the rest follows from them</translation>
    </message>
    <message>
        <source>%1은(는) 다음 중 하나여야 합니다: %2</source>
        <translation>%1 must be one of %2</translation>
    </message>
    <message>
        <source>CAN1이 %1(으)로 설정되어 있지만 그 항목이 비어 있습니다. %2을(를) 채우거나 다른 %3을(를) 고르세요</source>
        <translation>CAN1 is set to run on %1, but that entry is empty. Fill %2 or choose another %3</translation>
    </message>
    <message>
        <source>%1: 리피터 %2, 파일 %3</source>
        <translation>%1: repeater %2, file %3</translation>
    </message>
    <message>
        <source>비어 있음</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>사용</source>
        <translation>used</translation>
    </message>
    <message>
        <source>사용 안 함</source>
        <translation>not used</translation>
    </message>
    <message>
        <source>다른 설정</source>
        <translation>Differing settings</translation>
    </message>
    <message>
        <source>넣기</source>
        <translation>Put in</translation>
    </message>
    <message>
        <source>설정</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>리피터</source>
        <translation>Repeater</translation>
    </message>
    <message>
        <source>파일</source>
        <translation>File</translation>
    </message>
    <message>
        <source>표시한 파일 값을 패널에 넣기(&amp;P)</source>
        <translation>&amp;Put the marked file values into the panel</translation>
    </message>
    <message>
        <source>[INFO]: 파일 값 %1개를 패널에 넣었습니다 (리피터에는 아직 쓰지 않았습니다)</source>
        <translation>[INFO]: %1 file values put into the panel (not yet written to the repeater)</translation>
    </message>
    <message>
        <source>⟲ 다시 시작 %1회</source>
        <translation>⟲ restarted %1×</translation>
    </message>
    <message>
        <source>다른 장치 (%1): 이전 장치의 기록을 지우고 새로 시작합니다</source>
        <translation>Another device (%1): the previous device&apos;s history was cleared, a new one starts</translation>
    </message>
    <message>
        <source>다른 장치가 연결되어 기록을 끝냈습니다: %1</source>
        <translation>Log ended, another device is connected: %1</translation>
    </message>
    <message>
        <source>%s 은(는) 시리얼 포트가 아닙니다. 포트 목록에서 시리얼 포트를 고르십시오.</source>
        <translation>%s is not a serial port. Choose a serial port from the port list.</translation>
    </message>
    <message>
        <source>…… 여기서 프레임 %1개를 생략했습니다 (처음과 최근 프레임만 보관) ……</source>
        <translation>…… %1 frames left out here (the first and the newest are kept) ……</translation>
    </message>
    <message>
        <source>―――― %1 다시 열기: 시간은 여기서부터 ――――</source>
        <translation>―――― %1 opened again: times count from here ――――</translation>
    </message>
    <message>
        <source>Firmware 이미지는 Flash 0x08004000 번지부터 들어갈 raw binary 파일(16385~239616 바이트, 첫 32비트 워드(little endian)는 RAM을 가리키는 초기 스택 포인터(0x20000000~0x2001FFFF), 둘째 워드는 이미지 안을 가리키는 Reset Handler)이거나, 모든 데이터가 0x08004000~0x0803E7FF 안에 놓이는 Intel HEX, S-record 또는 ARM ELF 파일이어야 합니다.</source>
        <translation>A firmware image is a raw binary file for flash address 0x08004000 (16385 to 239616 bytes, its first 32-bit word (little endian) an initial stack pointer in RAM (0x20000000 to 0x2001FFFF), its second a reset handler inside the image), or an Intel HEX, S-record or ARM ELF file whose data all lies within 0x08004000 to 0x0803E7FF.</translation>
    </message>
    <message>
        <source>[ERROR]: 지정한 Firmware S/W File에 App S/W 영역 밖의 데이터가 있습니다</source>
        <translation>[ERROR]: The chosen firmware file has data outside the application region</translation>
    </message>
    <message>
        <source>[ERROR]: 지정한 Firmware S/W File의 Reset Handler가 이미지 안을 가리키지 않습니다</source>
        <translation>[ERROR]: The reset handler of the chosen firmware file does not point into the image</translation>
    </message>
    <message>
        <source>%1 파일 %2번째 줄: %3</source>
        <translation>%1 file, line %2: %3</translation>
    </message>
    <message>
        <source>%1 파일 프로그램 헤더 %2: %3</source>
        <translation>%1 file, program header %2: %3</translation>
    </message>
    <message>
        <source>%1 파일: %2</source>
        <translation>%1 file: %2</translation>
    </message>
    <message>
        <source>%1 (주소 0x%2)</source>
        <translation>%1 (address 0x%2)</translation>
    </message>
    <message>
        <source>레코드에 들어갈 수 없는 문자가 있습니다</source>
        <translation>a character that does not belong in a record</translation>
    </message>
    <message>
        <source>레코드 길이 필드가 레코드와 맞지 않습니다</source>
        <translation>the record&apos;s length field does not match the record</translation>
    </message>
    <message>
        <source>레코드의 체크섬이 맞지 않습니다</source>
        <translation>the record&apos;s checksum does not match its bytes</translation>
    </message>
    <message>
        <source>이 형식에 없는 레코드 종류입니다</source>
        <translation>a record type the format does not have</translation>
    </message>
    <message>
        <source>파일이 중간에 끝납니다 (레코드나 세그먼트 안에서, 또는 끝 레코드 전에 잘림)</source>
        <translation>the file ends early (cut inside a record or segment, or before its end record)</translation>
    </message>
    <message>
        <source>32비트 little endian ARM ELF 파일이 아닙니다</source>
        <translation>not a 32-bit little-endian ARM ELF file</translation>
    </message>
    <message>
        <source>프로그램 헤더 테이블이 파일 안에 들어 있지 않습니다</source>
        <translation>its program header table does not fit in the file</translation>
    </message>
    <message>
        <source>기록할 데이터가 없습니다</source>
        <translation>it holds no bytes to write</translation>
    </message>
    <message>
        <source>App S/W 영역(0x08004000~0x0803E7FF) 밖의 데이터입니다</source>
        <translation>data outside the application region (0x08004000 to 0x0803E7FF)</translation>
    </message>
    <message>
        <source>같은 주소에 데이터가 두 번 있습니다 (겹치는 레코드나 세그먼트)</source>
        <translation>data given twice for one address (overlapping records or segments)</translation>
    </message>
    <message>
        <source>Reset Handler(벡터 테이블의 둘째 워드)가 이미지 안의 Thumb 주소가 아닙니다. 다른 번지(보통 0x08000000)용으로 링크된 이미지입니다: 링커 스크립트의 Flash 시작 주소를 0x08004000으로 바꾸어 다시 빌드하십시오</source>
        <translation>the reset handler (the vector table&apos;s second word) is no Thumb address inside the image. The image was linked for another address (usually 0x08000000): set the flash origin in the linker script to 0x08004000 and build it again</translation>
    </message>
    <message>
        <source>%1, %2 바이트, Flash 0x%3~0x%4, CRC 0x%5</source>
        <translation>%1, %2 bytes, flash 0x%3 to 0x%4, CRC 0x%5</translation>
    </message>
    <message>
        <source>Firmware 이미지 (*.bin *.hex *.ihex *.srec *.s19 *.s28 *.s37 *.mot *.elf *.axf)</source>
        <translation>Firmware images (*.bin *.hex *.ihex *.srec *.s19 *.s28 *.s37 *.mot *.elf *.axf)</translation>
    </message>
    <message>
        <source>모든 파일 (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>지연 타이머(latency timer): %d ms</source>
        <translation>Latency timer: %d ms</translation>
    </message>
    <message>
        <source>1 ms로 낮추려면: 장치 관리자 &gt; 포트(COM &amp; LPT) &gt; 이 포트 &gt; 속성 &gt; 포트 설정 &gt; 고급 &gt; Latency Timer (msec)를 1로 바꾸고 어댑터를 다시 연결하십시오.
드라이버는 이 값을 %s의 LatencyTimer에 둡니다.</source>
        <translation>To lower it to 1 ms: Device Manager &gt; Ports (COM &amp; LPT) &gt; the port &gt; Properties &gt; Port Settings &gt; Advanced &gt; Latency Timer (msec): set 1, then unplug and replug the adapter.
The driver keeps the value as LatencyTimer in %s.</translation>
    </message>
</context>
</TS>
