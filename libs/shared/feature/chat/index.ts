// Public surface of the chat model shared by both generations: the message, request and bot records
// (owned by the API library), their predicates and rules, how an answer becomes a message, the
// checks on received messages, what holds back the reveal of new messages, and the pieces of the
// derived list that chat screens draw.
export type {
  Address,
  AnyMessage,
  Bot,
  BotRequest,
  BotResponse,
  BotsResponse,
  BotStatus,
  BotStatusValue,
  ClientAction,
  ClientMetadata,
  DatePatternField,
  DebugInfo,
  DeliveryState,
  EndMessageType,
  EndState,
  EndStates,
  Form,
  FormRow,
  LegacyMessagesResponse,
  Line,
  Message,
  MessageInfo,
  MessageLevel,
  MessageOfTask,
  MessageRole,
  MessageType,
  OnlyMessage,
  RequestOption,
  RequestType,
  Section,
  Timespan,
  VastData,
} from '@quorvanta/api';
export { EditState } from '@quorvanta/api';
export * from './main/predicates';
export * from './main/refund';
export * from './main/bots';
export * from './main/answers';
export * from './main/receivedMessages';
export * from './main/revealGates';
export * from './main/sendError';
export * from './main/chatServices';
export * from './main/renderItems';
export * from './main/endCard';
export * from './main/pills';
