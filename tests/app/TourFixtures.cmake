# Read by CTest after the tour tests are discovered (test_app_TESTS). Each part of the default tour
# plays on the writable folder the part before it left, so it runs after that part's test; the checks
# that read the shots of every part of a language run after all of them.
set_tests_properties(${test_app_TESTS} PROPERTIES TIMEOUT 600)
foreach(name IN LISTS test_app_TESTS)
  # A parameterised case's name ends with its value: "Default/TourPart.Plays.../en_3  # GetParam() = en_3".
  if(name MATCHES "^Default/TourPart\\.[A-Za-z]+/([a-z]+)_([0-9]+)( |$)")
    set(language ${CMAKE_MATCH_1})
    set(part ${CMAKE_MATCH_2})
    set_tests_properties("${name}" PROPERTIES FIXTURES_SETUP "tour_${language}_${part};tour_${language}")
    if(part GREATER 1)
      math(EXPR before "${part} - 1")
      set_tests_properties("${name}" PROPERTIES FIXTURES_REQUIRED "tour_${language}_${before}")
    endif()
  elseif(name MATCHES "^(WholeTour\\.(ALaterLaunch|TheSettings)|SalonTour\\.DefaultTour)")
    set_tests_properties("${name}" PROPERTIES FIXTURES_REQUIRED tour_en)
  elseif(name MATCHES "^WholeTour\\.TheChineseTour")
    set_tests_properties("${name}" PROPERTIES FIXTURES_REQUIRED tour_zh)
  endif()
endforeach()
