// Answer pipelines: parsing, checking and shaping every typed answer and form field.
export * from './pipeline/types';
export {
  NOT_ABLE_TO_PARSE,
  createPipeline,
  format,
  getConverterValue,
  parse,
  runValidation,
  submit,
  validate,
} from './pipeline/pipeline';
export { message, one, property, serial, submitProperty, updateProperty } from './pipeline/decorators';
export { array, defaultsTo, falsyToUndefined, required, trueish, type ArrayOptions } from './pipeline/basics';
export { serverCheck as async, type ServerCheckOptions, type ValidationAnswer } from './pipeline/serverCheck';
export * from './requests';
export { getPipeline, pipelineGenerators } from './getPipeline';
export { getRequestForType, type FacadeOptions, type InputKind } from './facade';
export { usePipeline, type UsePipelineProps, type UsePipelineResult } from './usePipeline';
export { pipelinesForFormat, match, phoneLength, SUPPORT_MESSAGE_MIN_LENGTH } from './text/formats';
export { trim, noWhitespace, uppercase, lowercase, digitsOnly, phone as phoneParser } from './text/converters';
export { loginCodeParser, activationCodeParser, type ParsedLoginCode, type ParsedActivationCode } from './text/codes';
export { email } from './text/email';
export { iban, ibanMask } from './text/iban';
export { bic } from './text/bic';
export { socialNumber } from './text/socialNumber';
export { minLength, maxLength } from './text/lengths';
export { houseNumber, numberAddition, supplement, street, zip, state, GERMAN_STATE_CODES } from './text/addressParts';
export { numberParser, type ParsedNumber } from './number';
export { dateValidator, parseDate, type ParsedDate } from './date';
export type { ParsedTimespan } from './timespan';
export { flattenLines, type FlatLine, type ParsedForm } from './form';
export type { ParsedAutocomplete } from './autocomplete';
export { isForeignAddress, shortAddressLine, type ParsedAddress, type ParsedAddressData } from './address';
export type { ChatAnswer, DocumentAnswer } from './document';
