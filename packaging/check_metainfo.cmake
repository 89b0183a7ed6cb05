# The metainfo passes appstreamcli's pedantic validation with no issue at all, not even a
# pedantic hint (which appstreamcli itself does not fail on).
# cmake -DMETAINFO=... -P check_metainfo.cmake
execute_process(COMMAND appstreamcli validate --pedantic --strict --no-net ${METAINFO}
                RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT status EQUAL 0 OR report MATCHES "(^|\n)[EWIP]: ")
    message(FATAL_ERROR "appstreamcli validate --pedantic: status ${status}\n${report}")
endif()
