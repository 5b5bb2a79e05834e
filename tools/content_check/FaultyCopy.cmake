# The checker reads the data folder it is given: a copy of data/ elsewhere,
# with one item of the study renamed to nothing, fails with a row naming the
# study and that item. In the same copy the sewer's tasks are written under
# another element name (a scene with no task) and the warehouse is won by an
# action as it opens: each fails with a row naming it, and the checker does
# not crash on them.
#   cmake -DCHECKER=<content_check> -DDATA=<data folder> -DCOPY=<empty folder> -P FaultyCopy.cmake
file(REMOVE_RECURSE ${COPY})
file(COPY ${DATA} DESTINATION ${COPY})
set(study ${COPY}/data/Scenes/Study.xml)
file(READ ${study} scene)
string(REPLACE "<item name=\"watch\"/>" "<item name=\"watch_nowhere\"/>" faulty "${scene}")
if(faulty STREQUAL scene)
  message(FATAL_ERROR "the study has no item \"watch\" to break")
endif()
file(WRITE ${study} "${faulty}")
set(sewer ${COPY}/data/Scenes/Sewer.xml)
file(READ ${sewer} scene)
string(REPLACE "<task " "<chore " scene "${scene}")
string(REPLACE "</task>" "</chore>" scene "${scene}")
file(WRITE ${sewer} "${scene}")
set(warehouse ${COPY}/data/Scenes/Warehouse.xml)
file(READ ${warehouse} scene)
string(REPLACE "</scene>" "<task_condition><action type=\"Win\" name=\"\"/></task_condition></scene>" scene "${scene}")
file(WRITE ${warehouse} "${scene}")
execute_process(COMMAND ${CHECKER} ${COPY}/data --gtest_filter=SceneWinnable.*:StoryTextFit.EveryPanelText*
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(REMOVE_RECURSE ${COPY})
if(NOT result EQUAL 1 OR NOT out MATCHES "data/Scenes/Study.xml:\n[^\n]*\"watch_nowhere\" names no object")
  message(FATAL_ERROR "the checker did not fail the faulty study of the copy (exit ${result}):\n${out}")
endif()
if(NOT out MATCHES "data/Scenes/Sewer.xml:\n[^\n]*it lists no task")
  message(FATAL_ERROR "the checker did not fail the sewer without tasks:\n${out}")
endif()
if(NOT out MATCHES "Warehouse.xml: the scene is won before its panel comes in")
  message(FATAL_ERROR "the checker did not fail the warehouse won as it opens:\n${out}")
endif()
